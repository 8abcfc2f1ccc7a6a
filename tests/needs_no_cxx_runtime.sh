#!/bin/sh
# Fails when a built qdf4game needs a C++ runtime library, or any library a
# bare system lacks: the tool is built without exceptions and uses no part
# of the C++ library that would bring one in, so that it starts as fast as a
# C program (bench/README.md) and the Windows exe runs on a bare Windows. One
# std::string or std::chrono call would bring libstdc++ back without any
# other test noticing.
#   tests/needs_no_cxx_runtime.sh BINARY...
# An ELF binary may need libc.so.6 alone (readelf -d); a Windows exe only
# the system's own DLLs (objdump -p), never a compiler's runtime.
status=0
for binary in "$@"; do
  if [ "$(head -c 4 "$binary" | od -An -c | tr -d ' ')" = '177ELF' ]; then
    needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
    allowed='^libc\.so\.6 $'
  else
    needed=$(objdump -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '\n' ' ')
    allowed='^((KERNEL32|msvcrt|USER32|ADVAPI32)\.dll )+$'
  fi
  if [ -z "$needed" ] || ! echo "$needed" | grep -qiE "$allowed"; then
    echo "$binary needs: ${needed:-(nothing could be read)}" >&2
    status=1
  else
    echo "$binary needs: $needed"
  fi
done
exit $status
