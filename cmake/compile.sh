#!/usr/bin/env bash
# compile.sh ROOT COMPILER ARGUMENT...: one compile through ccache, with paths taken relative to the checkout ROOT so
# that another checkout of the same sources builds from the same cache.
#
# A precompiled header holds the absolute paths of the headers it was made from, so every checkout makes a different
# one, and ccache, which hashes it into each unit that uses it, would find nothing of another checkout's. Beside each
# precompiled header goes a checksum of what it was made from, the preprocessed headers and the flags with the
# checkout's path taken out, and ccache hashes that in its place.
set -uo pipefail
root=$1
shift
export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_PCH_EXTSUM=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

output='' makes_header=false
previous=''
for argument in "$@"; do
  [ "$previous" != -o ] || output=$argument
  [ "$previous $argument" != '-Xclang -emit-pch' ] || makes_header=true
  previous=$argument
done
if ! $makes_header; then
  # Paths into the build folder that ccache does not know for paths, such as those after -Xclang, are made relative.
  exec ccache "${@/#$PWD\//}"
fi

# The header itself is made here each time: one from the cache would name another checkout's files.
rm -f "$output.sum"
"$@" || exit

# The same command, preprocessing only, and writing no output or dependency file.
preprocess=()
skip_next=false
for ((i = 1; i <= $#; i++)); do
  argument=${!i}
  next_index=$((i + 1))
  next=${!next_index:-}
  if $skip_next; then
    skip_next=false
    continue
  fi
  case $argument in
    -o | -MT | -MF | -MQ) skip_next=true ;;
    -c | -MD | -MMD) ;;
    -Xclang) if [ "$next" = -emit-pch ]; then skip_next=true; else preprocess+=("$argument"); fi ;;
    *) preprocess+=("$argument") ;;
  esac
done
{
  printf '%s\n' "${@//$root/.}"
  "${preprocess[@]}" -E -Wno-unused-command-line-argument | sed "s|$root|.|g"
} | sha256sum >"$output.sum.new" && mv "$output.sum.new" "$output.sum" || rm -f "$output.sum.new"
exit 0
