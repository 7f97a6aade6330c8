#!/bin/sh
# Runs a program with the address space laid out without randomisation, where the kernel lets
# us. ThreadSanitizer (GCC 12) expects libraries and thread stacks in a fixed address range; on
# kernels that randomise mappings with more bits (vm.mmap_rnd_bits = 32) a mapping lands
# outside it and the run dies with "unexpected memory mapping" or "failed to allocate" before
# or during a test. Where the personality cannot be changed (some container profiles forbid
# it), the program runs as it is.
arch=$(uname -m)
if setarch "$arch" -R true 2>/dev/null; then
  exec setarch "$arch" -R "$@"
fi
echo "without-aslr: address randomisation cannot be turned off here; running as it is" >&2
exec "$@"
