#include "quiz/answer_match.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Ten accepted answers of 40 characters each; the typed answer matches the
// last, so every one of them is tried.
const std::vector<std::string>& AcceptedAnswers() {
  static const std::vector<std::string> answers = {
      "Su nuràghe mannu de Barùmini in Marmìlla",
      "Sa festa de Sant'Efis in Casteddu a maju",
      "Sa cavalcada sarda de Tàtari in su mese!",
      "Sas mascheras de Mamujada in sa Barbàgia",
      "Su carrasegare de Ottana e sos merdùles!",
      "Sa Sartiglia de Aristanis in carrasegare",
      "Su pane carasau de Orgòsolo e de Tonara.",
      "Su cantu a tenore de Bitti e de Orgòsolo",
      "Sa grutta de su Bue Marinu a Cala Gonone",
      "Su Redentore subra s'Ortobene, in Nùgoro",
  };
  return answers;
}

// The floor: byte equality of the same strings.
void BM_ByteEquality(benchmark::State& state) {
  const auto& accepted = AcceptedAnswers();
  const std::string typed = accepted.back();
  for (auto _ : state) {
    benchmark::DoNotOptimize(typed);
    const bool matched = std::any_of(accepted.begin(), accepted.end(),
                                     [&](const std::string& answer) { return answer == typed; });
    benchmark::DoNotOptimize(matched);
  }
}
BENCHMARK(BM_ByteEquality);

void RunMatcher(benchmark::State& state, const std::string& typed) {
  const auto& accepted = AcceptedAnswers();
  if (!quiz::AnswerMatchesAny(typed, accepted)) {
    state.SkipWithError("typed answer does not match");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(typed);
    const bool matched = quiz::AnswerMatchesAny(typed, accepted);
    benchmark::DoNotOptimize(matched);
  }
}

// The same strings as the byte comparison.
void BM_AnswerMatchesAny(benchmark::State& state) {
  RunMatcher(state, AcceptedAnswers().back());
}
BENCHMARK(BM_AnswerMatchesAny);

// As a player would type it: other case, stray spaces around it.
void BM_AnswerMatchesAnyCaseAndSpaces(benchmark::State& state) {
  RunMatcher(state, "  SU REDENTORE SUBRA S'ORTOBENE, IN NÙGORO\u00A0");
}
BENCHMARK(BM_AnswerMatchesAnyCaseAndSpaces);

}  // namespace
