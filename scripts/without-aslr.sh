#!/bin/sh
# Runs a program with the address space laid out without randomisation, where the kernel lets
# us. The sanitizers of GCC 12 and clang 14 expect libraries and thread stacks in fixed address
# ranges; on kernels that randomise mappings with more bits (vm.mmap_rnd_bits = 32) a mapping
# lands outside them: a ThreadSanitizer run dies with "unexpected memory mapping" or "failed to
# allocate", an AddressSanitizer run now and then hangs at its start (one in five runs of a
# generator did). Where the personality cannot be changed (some container profiles forbid
# it), the program runs as it is.
arch=$(uname -m)
if setarch "$arch" -R true 2>/dev/null; then
  exec setarch "$arch" -R "$@"
fi
echo "without-aslr: address randomisation cannot be turned off here; running as it is" >&2
exec "$@"
