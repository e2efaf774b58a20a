// The parameter classifier over command lines of 1 KB to 1 MB: its cost
// should grow with the length of the command line and no faster. Each
// benchmark reports its cost per command-line character (items per second
// that stay flat from 1 KB to 1 MB) and the fitted complexity.
//
// Shapes of command line:
//   words     file names with a switch now and then: "d0001.txt /x d0002.txt"
//   one word  a single word full of switches: "a/bc/de/fg..."
//   blanks    words padded with blanks that trimming must remove
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/LxConst.h"
#include "lib/LxParameter.h"
#include "runtime/text.h"
#include "testing/process_fixture.h"

namespace {

jetzt_testing::FakeOs* g_os = nullptr;

enum Shape { kWords, kOneWord, kBlanks };

// Arguments whose lengths plus one separator each add up to about length.
std::vector<rtl::Text> CommandLine(Shape shape, std::size_t length) {
  std::vector<rtl::Text> arguments;
  std::size_t total = 0;
  if (shape == kOneWord) {
    rtl::Text word;
    for (std::size_t i = 0; word.size() < length; ++i) word += i % 3 == 0 ? u"/x" : u"bc";
    arguments.push_back(word);
    return arguments;
  }
  for (int i = 0; total < length; ++i) {
    rtl::Text word = i % 8 == 7 ? rtl::Text(u"/x") : u"d" + rtl::IntToText(i % 10000, 4) + u".txt";
    if (shape == kBlanks) word = u"   " + word + u"   ";
    total += word.size() + 1;
    arguments.push_back(word);
  }
  return arguments;
}

rtl::Text Joined(const std::vector<rtl::Text>& arguments) {
  rtl::Text joined;
  for (const rtl::Text& argument : arguments) {
    if (!joined.empty()) joined.push_back(u'|');
    joined += argument;
  }
  return joined;
}

// SplitParameterString over a joined parameter string.
void BM_SplitParameterString(benchmark::State& state, Shape shape) {
  rtl::Text text = Joined(CommandLine(shape, static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    LxParameter::TStringArray fields = LxParameter::SplitParameterString(text);
    benchmark::DoNotOptimize(fields.data());
  }
  state.SetComplexityN(static_cast<std::int64_t>(text.size()));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// The whole classifier as the program builds it: the command line read
// from the system, joined, split and sorted into switches and other words.
void BM_TParamClass(benchmark::State& state, Shape shape) {
  g_os->arguments = CommandLine(shape, static_cast<std::size_t>(state.range(0)));
  std::int64_t length = static_cast<std::int64_t>(Joined(g_os->arguments).size());
  for (auto _ : state) {
    LxParameter::TParamClass params({}, LxConst::TCharSet{'/'}, true);
    benchmark::DoNotOptimize(params.ParameterCount());
  }
  state.SetComplexityN(length);
  state.SetItemsProcessed(state.iterations() * length);
}

// 1 KB to 1 MB of command line, each shape fitted on its own.
#define CLASSIFIER_BENCHMARK(function, shape) \
  BENCHMARK_CAPTURE(function, shape, shape)   \
      ->RangeMultiplier(4)                    \
      ->Range(1 << 10, 1 << 20)               \
      ->Complexity(benchmark::oN)

CLASSIFIER_BENCHMARK(BM_SplitParameterString, kWords);
CLASSIFIER_BENCHMARK(BM_SplitParameterString, kOneWord);
CLASSIFIER_BENCHMARK(BM_SplitParameterString, kBlanks);
CLASSIFIER_BENCHMARK(BM_TParamClass, kWords);
CLASSIFIER_BENCHMARK(BM_TParamClass, kOneWord);
CLASSIFIER_BENCHMARK(BM_TParamClass, kBlanks);

}  // namespace

// "--classify-once=LENGTH": builds the command line of the words shape and
// classifies it once, for callgrind, whose instruction counts (unlike times)
// do not move with the load of the machine: the counts for two lengths,
// less the count for length 0, show how the cost grows.
int ClassifyOnce(std::size_t length) {
  jetzt_testing::FakeOs os;
  g_os = &os;
  os.arguments = CommandLine(kWords, length);
  return jetzt_testing::RunInProcess(os, [] {
    LxParameter::TParamClass params({}, LxConst::TCharSet{'/'}, true);
    return params.ParameterCount() >= 0 ? 0 : 1;
  });
}

int main(int argc, char** argv) {
  constexpr char kOnce[] = "--classify-once=";
  if (argc == 2 && std::strncmp(argv[1], kOnce, sizeof kOnce - 1) == 0)
    return ClassifyOnce(std::strtoul(argv[1] + sizeof kOnce - 1, nullptr, 10));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The classifier reads the command line and upper-cases through the
  // running process's system: the benchmarks run inside a process on the
  // fake system, whose arguments each benchmark sets.
  jetzt_testing::FakeOs os;
  g_os = &os;
  return jetzt_testing::RunInProcess(os, [] {
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
  });
}
