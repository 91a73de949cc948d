// Measures improve on the hard tight instances (HardCases): per instance the
// solve's penalty, the penalty after improve, the bound, whether the plan is
// proven optimal and when the best plan was found. Prints a Markdown table.
//
// Usage, from the build tree:
//   tests/assess/assess-measure-hard [long|few] [count [seconds [threads [first [last]]]]]
//   tests/assess/assess-measure-hard [long|few] packing [count [work]]
//   tests/assess/assess-measure-hard [long|few] write DIR [count]
//   tests/assess/assess-measure-hard least DIR [seconds]
//   tests/assess/assess-measure-hard read DIR [seconds [threads [first [last]]]]
//   tests/assess/assess-measure-hard bound DIR [work]
// "long" takes the family of long tasks (MakeLongTaskInstance), "few" that
// of few tasks on even working times (MakeFewTaskInstance), instead of the
// mixed one (MakeHardInstance).
// "packing" runs only the search for the least excess, with a work budget;
// "write" writes the instances as DIR/<#>-seed<S>/workers.txt and jobs.txt,
// for brigades-cli, with the solve's plan in solve_plan.txt (a 0-based
// brigade per task); "least" settles the least excess X* of each instance
// so written by a search of up to `seconds` (60) and keeps it in
// least_excess.txt ("X exact", or "X at_least" when the time ran out);
// "read" measures improve on the instances so written, in the order of
// their numbers, without solving them again, and sets the excess of its
// plan beside X* where that is known.
// "bound" times ComputeLowerBound (with `work`, kBoundWork by default) on
// the instances so written (solve_plan.txt is not needed), and beside it
// what RelaxExcess alone proves from the excess the arguments count: by
// its prices, and with the sets of small slack under them.
// "cover" runs the sets of small slack under those prices alone, with
// `work` of their own (100 million by default), the prices read with
// `relax work` (kRelaxationWork by default), in the order that branches on
// the fewest sets or, given "durations" after them, on durations only.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "assess/excess_relaxation.h"
#include "assess/improve.h"
#include "assess/lower_bound.h"
#include "assess/packing_search.h"
#include "input/input_files.h"
#include "tight_instances.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double LoadPercent(const brigades::Instance& instance) {
  std::int64_t times = 0;
  std::int64_t durations = 0;
  for (int t : instance.brigade_times) times += t;
  for (int d : instance.task_times) durations += d;
  return 100.0 * static_cast<double>(durations) / static_cast<double>(times);
}

int MeasurePacking(int count, std::int64_t work, brigades::testing::HardFamily family) {
  using namespace brigades;
  std::printf(
      "| seed | N | M | load %% | cheap excess | least excess | exact | cut | work | s |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (const testing::HardCase& c : testing::HardCases(count, family)) {
    const assess::LowerBound cheap = assess::ComputeLowerBound(c.instance, 0);
    const Clock::time_point start = Clock::now();
    const assess::LeastExcessResult least = assess::LeastExcess(c.instance, cheap.excess, work, {});
    std::printf("| %llu | %zu | %zu | %.2f | %lld | %lld | %s | %s | %lld | %.3f |\n",
                static_cast<unsigned long long>(c.seed), c.instance.brigade_times.size(),
                c.instance.task_times.size(), LoadPercent(c.instance),
                static_cast<long long>(cheap.excess), static_cast<long long>(least.least_excess),
                least.exact ? "yes" : "no", least.cut_short ? "yes" : "no",
                static_cast<long long>(least.work), SecondsSince(start));
    std::fflush(stdout);
  }
  return 0;
}

std::vector<int> ReadNumbers(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<int> numbers;
  for (int n = 0; in >> n;) numbers.push_back(n);
  return numbers;
}

constexpr const char* kLeastExcessFile = "least_excess.txt";

// The least excess as kept in a case's folder: settled, or a lower bound
// on it when the search ran out of time.
struct KnownExcess {
  std::int64_t excess = -1;  // -1: not searched
  bool exact = false;
};

struct StoredCase {
  brigades::testing::HardCase c;
  std::filesystem::path folder;
  KnownExcess least;
};

KnownExcess ReadKnownExcess(const std::filesystem::path& folder) {
  std::ifstream in(folder / kLeastExcessFile);
  KnownExcess known;
  std::string word;
  if (in >> known.excess >> word) {
    known.exact = word == "exact";
  } else {
    known.excess = -1;
  }
  return known;
}

// The cases written by WriteCases, in the order of their numbers.
std::vector<StoredCase> ReadCases(const std::filesystem::path& dir) {
  std::vector<std::pair<int, std::filesystem::path>> folders;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_directory()) continue;
    folders.emplace_back(std::atoi(entry.path().filename().string().c_str()), entry.path());
  }
  std::sort(folders.begin(), folders.end());
  std::vector<StoredCase> cases;
  for (const auto& [number, folder] : folders) {
    StoredCase stored;
    brigades::testing::HardCase& c = stored.c;
    const std::string name = folder.filename().string();
    c.seed = std::strtoull(name.substr(name.find("seed") + 4).c_str(), nullptr, 10);
    // Both files hold a count and then the values.
    std::vector<int> workers = ReadNumbers(folder / brigades::kBrigadeFileName);
    std::vector<int> jobs = ReadNumbers(folder / brigades::kTaskFileName);
    c.instance.brigade_times.assign(workers.begin() + 1, workers.end());
    c.instance.task_times.assign(jobs.begin() + 1, jobs.end());
    c.solve_plan = ReadNumbers(folder / "solve_plan.txt");
    stored.folder = folder;
    stored.least = ReadKnownExcess(folder);
    cases.push_back(std::move(stored));
  }
  return cases;
}

int WriteCases(const std::filesystem::path& dir, int count, brigades::testing::HardFamily family) {
  using namespace brigades;
  int number = 0;
  for (const testing::HardCase& c : testing::HardCases(count, family)) {
    const std::filesystem::path folder =
        dir / (std::to_string(++number) + "-seed" + std::to_string(c.seed));
    std::filesystem::create_directories(folder);
    std::ofstream workers(folder / kBrigadeFileName, std::ios::binary);
    WriteInstanceFile(workers, c.instance.brigade_times);
    std::ofstream jobs(folder / kTaskFileName, std::ios::binary);
    WriteInstanceFile(jobs, c.instance.task_times);
    std::ofstream plan(folder / "solve_plan.txt", std::ios::binary);
    for (int brigade : c.solve_plan) plan << brigade << '\n';
    if (!workers || !jobs || !plan) {
      std::fprintf(stderr, "cannot write %s\n", folder.string().c_str());
      return 1;
    }
    std::printf("%s\n", folder.string().c_str());
  }
  return 0;
}

// Settles the least excess of every written case by a search of up to
// `seconds` each, and keeps what it proved beside the case.
int SettleLeastExcess(const std::filesystem::path& dir, double seconds) {
  using namespace brigades;
  std::printf("| # | seed | N | M | load %% | X* | settled | packing without excess | s |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|\n");
  int number = 0;
  for (const StoredCase& stored : ReadCases(dir)) {
    const Instance& instance = stored.c.instance;
    const Clock::time_point start = Clock::now();
    const auto deadline = start + std::chrono::duration<double>(seconds);
    const assess::LeastExcessResult least =
        assess::LeastExcess(instance, assess::ComputeLowerBound(instance, 0).excess, 0,
                            [deadline] { return Clock::now() >= deadline; });
    const char* packing = least.least_excess > 0 ? "no" : least.exact ? "yes" : "unknown";
    std::ofstream out(stored.folder / kLeastExcessFile, std::ios::binary);
    out << least.least_excess << (least.exact ? " exact\n" : " at_least\n");
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n",
                   (stored.folder / kLeastExcessFile).string().c_str());
      return 1;
    }
    std::printf("| %d | %llu | %zu | %zu | %.2f | %s%lld | %s | %s | %.2f |\n", ++number,
                static_cast<unsigned long long>(stored.c.seed), instance.brigade_times.size(),
                instance.task_times.size(), LoadPercent(instance),
                least.exact ? "" : ">= ", static_cast<long long>(least.least_excess),
                least.exact ? "yes" : "no", packing, SecondsSince(start));
    std::fflush(stdout);
  }
  return 0;
}

int MeasureBound(const std::filesystem::path& dir, std::int64_t work) {
  using namespace brigades;
  std::printf(
      "| # | N | M | arguments | prices | with sets | plan | relax cut | relax work | relax ms | "
      "bound | reason | cut | bound ms |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  int number = 0;
  for (const StoredCase& stored : ReadCases(dir)) {
    const Instance& instance = stored.c.instance;
    const assess::LowerBound cheap = assess::ComputeLowerBound(instance, 0);
    Clock::time_point start = Clock::now();
    const assess::RelaxedExcess relaxed = assess::RelaxExcess(instance, cheap.excess);
    const double relax_ms = 1000 * SecondsSince(start);
    start = Clock::now();
    const assess::LowerBound bound = assess::ComputeLowerBound(instance, work);
    const double bound_ms = 1000 * SecondsSince(start);
    std::printf(
        "| %d | %zu | %zu | %lld | %lld | %lld | %lld | %s | %lld | %.1f | %lld | %d | %s | %.1f "
        "|\n",
        ++number, instance.brigade_times.size(), instance.task_times.size(),
        static_cast<long long>(cheap.excess), static_cast<long long>(relaxed.by_prices),
        static_cast<long long>(relaxed.excess), static_cast<long long>(relaxed.upper),
        relaxed.cut_short ? "yes" : "no", static_cast<long long>(relaxed.work), relax_ms,
        static_cast<long long>(bound.excess), static_cast<int>(bound.reason),
        bound.cut_short ? "yes" : "no", bound_ms);
    std::fflush(stdout);
  }
  return 0;
}

// "cover" runs the sets of small slack alone, under the prices of the
// default bound's relaxation, with `work` of their own: how much work a
// plan of the least excess takes where the bound's share does not find it.
int MeasureCover(const std::filesystem::path& dir, std::int64_t work, std::int64_t relax_work,
                 brigades::assess::CoverOrder order) {
  using namespace brigades;
  std::printf("| # | N | M | prices | plan | cover | settled | found | cut | work | ms |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
  int number = 0;
  for (const StoredCase& stored : ReadCases(dir)) {
    const Instance& instance = stored.c.instance;
    ++number;
    const assess::LowerBound cheap = assess::ComputeLowerBound(instance, 0);
    const assess::RelaxedExcess relaxed = assess::RelaxExcess(instance, cheap.excess, relax_work);
    if (relaxed.excess >= relaxed.upper || relaxed.prices.of_duration.empty()) continue;
    const Clock::time_point start = Clock::now();
    const assess::SlackCoverResult cover = assess::CoverWithinSlack(
        instance, relaxed.prices, relaxed.by_prices, relaxed.upper, work, {}, order);
    std::printf("| %d | %zu | %zu | %lld | %lld | %lld | %s | %s | %s | %lld | %.1f |\n", number,
                instance.brigade_times.size(), instance.task_times.size(),
                static_cast<long long>(relaxed.by_prices), static_cast<long long>(relaxed.upper),
                static_cast<long long>(cover.excess), cover.settled ? "yes" : "no",
                cover.plan.empty() ? "no" : "yes", cover.cut_short ? "yes" : "no",
                static_cast<long long>(cover.work), 1000 * SecondsSince(start));
    std::fflush(stdout);
  }
  return 0;
}

std::string KnownExcessText(const KnownExcess& known) {
  if (known.excess < 0) return "—";
  return (known.exact ? "" : ">= ") + std::to_string(known.excess);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace brigades;
  testing::HardFamily family = testing::HardFamily::kMixed;
  if (argc > 1 && (std::string(argv[1]) == "long" || std::string(argv[1]) == "few")) {
    family = std::string(argv[1]) == "long" ? testing::HardFamily::kLongTasks
                                            : testing::HardFamily::kFewTasks;
    --argc;
    ++argv;
  }
  if (argc > 2 && std::string(argv[1]) == "write") {
    return WriteCases(argv[2], argc > 3 ? std::atoi(argv[3]) : 30, family);
  }
  if (argc > 2 && std::string(argv[1]) == "least") {
    return SettleLeastExcess(argv[2], argc > 3 ? std::atof(argv[3]) : 60);
  }
  if (argc > 2 && std::string(argv[1]) == "bound") {
    return MeasureBound(argv[2], argc > 3 ? std::atoll(argv[3]) : assess::kBoundWork);
  }
  if (argc > 2 && std::string(argv[1]) == "cover") {
    return MeasureCover(argv[2], argc > 3 ? std::atoll(argv[3]) : 100'000'000,
                        argc > 4 ? std::atoll(argv[4]) : assess::kRelaxationWork,
                        argc > 5 && std::string(argv[5]) == "durations"
                            ? assess::CoverOrder::kDurations
                            : assess::CoverOrder::kFewestSets);
  }
  if (argc > 1 && std::string(argv[1]) == "packing") {
    return MeasurePacking(argc > 2 ? std::atoi(argv[2]) : 30,
                          argc > 3 ? std::atoll(argv[3]) : 1000000, family);
  }
  const bool read = argc > 2 && std::string(argv[1]) == "read";
  const int shift = read ? 1 : 0;
  std::vector<StoredCase> cases;
  if (read) {
    cases = ReadCases(argv[2]);
  } else {
    for (testing::HardCase& c : testing::HardCases(argc > 1 ? std::atoi(argv[1]) : 30, family)) {
      cases.push_back(StoredCase{std::move(c), {}, {}});
    }
  }
  assess::ImproveOptions options;
  options.time_limit_seconds = argc > 2 + shift ? std::atof(argv[2 + shift]) : 5;
  options.threads = argc > 3 + shift ? std::atoi(argv[3 + shift]) : 0;
  const int first = argc > 4 + shift ? std::atoi(argv[4 + shift]) : 1;
  const int last = argc > 5 + shift ? std::atoi(argv[5 + shift]) : static_cast<int>(cases.size());
  std::printf(
      "| # | seed | N | M | load %% | solve | improved | bound | proved | excess | X* | best at s "
      "| s |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (int i = first; i <= last; ++i) {
    const testing::HardCase& c = cases[static_cast<std::size_t>(i - 1)].c;
    const std::int64_t start_penalty = assess::AssessPlan(c.instance, c.solve_plan).penalty;
    const Clock::time_point start = Clock::now();
    std::int64_t best = start_penalty;
    double best_at = 0;
    const assess::ImproveResult result = assess::Improve(c.instance, c.solve_plan, options,
                                                         [&](const assess::ImproveStatus& status) {
                                                           if (status.best_penalty < best) {
                                                             best = status.best_penalty;
                                                             best_at = SecondsSince(start);
                                                           }
                                                           return true;
                                                         });
    const double seconds = SecondsSince(start);
    if (result.penalty < best) best_at = seconds;
    std::printf(
        "| %d | %llu | %zu | %zu | %.2f | %lld | %lld | %lld | %s | %lld | %s | %.2f | %.2f |\n", i,
        static_cast<unsigned long long>(c.seed), c.instance.brigade_times.size(),
        c.instance.task_times.size(), LoadPercent(c.instance),
        static_cast<long long>(start_penalty), static_cast<long long>(result.penalty),
        static_cast<long long>(result.bound.value), result.proven_optimal ? "yes" : "no",
        static_cast<long long>(brigades::assess::TotalExcess(c.instance, result.assign)),
        KnownExcessText(cases[static_cast<std::size_t>(i - 1)].least).c_str(), best_at, seconds);
    std::fflush(stdout);
  }
  return 0;
}
