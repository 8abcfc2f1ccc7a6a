// What every part of the page uses to reach its elements and make new ones.
// Nothing here runs as the script loads, so that a module that imports this
// one can be read outside a browser too (the tests read the texts so).

export const byId = (id) => document.getElementById(id);

export function makeElement(tag, className, text) {
  const element = document.createElement(tag);
  if (className) element.className = className;
  if (text !== undefined) element.textContent = text;
  return element;
}

// The page's state on its root element (loading, ready, running or broken),
// where the style sheet and the tests read it too.
export const pageState = () => document.documentElement.dataset.state;
