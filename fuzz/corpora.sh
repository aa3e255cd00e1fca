# The fuzz targets and the corpus folder each one starts from; sourced by
# replay.sh and run.sh.
FUZZ_TARGETS=(fuzz_play fuzz_editor fuzz_wav fuzz_pcx fuzz_demo)

# Prints the seed corpus folder of a target.
corpus_of() {
  case $1 in
    fuzz_wav) echo fuzz/corpus-wav ;;
    fuzz_pcx) echo fuzz/corpus-pcx ;;
    fuzz_demo) echo fuzz/corpus-demo ;;
    *) echo fuzz/corpus ;;
  esac
}
