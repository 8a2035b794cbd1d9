# Sourced by scripts/sanitize.sh and scripts/fuzz.sh: how the checked programs report. Undefined
# behaviour halts like an address error; leak checking stays on except for the one driver leak in
# lsan.supp; reports are symbolized with the llvm-symbolizer that matches clang-14.
fuzz_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=${fuzz_dir}/lsan.supp:print_suppressions=0"
for symbolizer in llvm-symbolizer-14 llvm-symbolizer; do
  if command -v "$symbolizer" >/dev/null; then
    ASAN_SYMBOLIZER_PATH="$(command -v "$symbolizer")"
    export ASAN_SYMBOLIZER_PATH
    break
  fi
done
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1

# Mesa's software driver is loaded by libEGL with dlopen and unloaded at display teardown, which
# leaves two of its blocks unreachable and their allocation frames unnamed (an unloaded module),
# so no suppression could name them without hiding our own leaks. Preloaded, the driver stays
# mapped until exit and its blocks stay reachable: nothing needs suppressing. Only the programs
# that draw with GL get it (sanitizer_preload_gl ctest ...), never the compilers.
mesa_driver=""
for dir in "/usr/lib/$(gcc -print-multiarch 2>/dev/null)/dri" /usr/lib64/dri /usr/lib/dri; do
  if [ -f "$dir/swrast_dri.so" ]; then mesa_driver="$dir/swrast_dri.so"; break; fi
done
sanitizer_preload_gl() {
  if [ -n "$mesa_driver" ]; then LD_PRELOAD="$mesa_driver${LD_PRELOAD:+:$LD_PRELOAD}" "$@"; else "$@"; fi
}
