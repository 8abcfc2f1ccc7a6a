#!/bin/sh
# Fails when a built qdf4game needs a C++ runtime library, or any library a
# bare system lacks: the tool is built without exceptions and uses no part
# of the C++ library that would bring one in, so that it starts as fast as a
# C program (bench/README.md) and the Windows exe runs on a bare Windows. One
# std::string or std::chrono call would bring libstdc++ back without any
# other test noticing.
#   tests/needs_no_cxx_runtime.sh BINARY...
# An ELF binary may need libc.so.6 alone (readelf -d); a Windows exe the
# system's own DLLs (objdump -p), never a compiler's runtime: MinGW's
# (libstdc++-6, libgcc_s_*, libwinpthread-1) or MSVC's (msvcp*, vcruntime*).
if [ $# -eq 0 ]; then
  echo "usage: $0 BINARY..." >&2
  exit 2
fi
status=0
for binary in "$@"; do
  if [ "$(head -c 4 "$binary" | od -An -c | tr -d ' ')" = '177ELF' ]; then
    needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
    wrong=$(echo "$needed" | tr ' ' '\n' | grep -v -x -e 'libc\.so\.6' -e '')
  else
    needed=$(objdump -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '\n' ' ')
    wrong=$(echo "$needed" | tr ' ' '\n' | grep -i -x -E '(lib.*|msvcp.*|vcruntime.*|concrt.*)\.dll')
  fi
  if [ -z "$needed" ] || [ -n "$wrong" ]; then
    echo "$binary needs: ${needed:-(nothing could be read)}" >&2
    status=1
  else
    echo "$binary needs: $needed"
  fi
done
exit $status
