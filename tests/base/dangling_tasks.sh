#!/usr/bin/env bash
# The coroutine forms that could dangle must not compile, and the safe ones must. Usage: dangling_tasks.sh COMPILER
compile() { printf '#include "base/async/task.h"\nusing namespace Tidewell;\n%s\n' "$2" | "$1" -std=c++23 -I. -fsyntax-only -xc++ - 2>&1; }

compile "$1" '
  struct Thing : virtual Object { Task<> Run(std::string) const { co_return; } };
  struct Value { Task<> Run(this Value) { co_return; } };
  auto lambda = [uid = 1](this auto) -> Task<int> { co_return uid; }();' || exit 1

while read -r form; do
  compile "$1" "$form" | grep -q 'A Task may outlive its caller' || { echo "Not refused: $form" && exit 1; }
done <<'FORMS'
Task<> Load(const std::string&) { co_return; }
Task<> Load(int, int*) { co_return; }
Task<> Load(std::string_view) { co_return; }
struct Value { Task<> Run() { co_return; } };
struct Thing : virtual Object { Task<> Run(std::span<int>) { co_return; } };
auto lambda = [uid = 1]() -> Task<int> { co_return uid; };
FORMS
