#include "solver/find_solution.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "model/random.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "solver/descent.h"

namespace brigades {
namespace {

// Penalties stay exact in double up to 2^53.
constexpr std::int64_t kLargestExactPenalty = std::int64_t{1} << 53;

void ComputeStatistics(TProblem& p) {
  p.TotalTaskTime = 0;
  p.MaxTaskTime = p.TaskTime[0];
  p.MaxTaskIndex = 0;
  p.BestAssign.clear();
  for (int t = 0; t < p.TaskCount; ++t) {
    const int time = p.TaskTime[static_cast<std::size_t>(t)];
    p.TotalTaskTime += time;
    if (time > p.MaxTaskTime) {
      p.MaxTaskTime = time;
      p.MaxTaskIndex = t;
    }
  }
  p.TotalBrigadeTime = 0;
  p.MaxBrigadeTime = p.BrigadeTime[0];
  p.MaxBrigadeIndex = 0;
  for (int b = 0; b < p.BrigadeCount; ++b) {
    const int time = p.BrigadeTime[static_cast<std::size_t>(b)];
    p.TotalBrigadeTime += time;
    if (time > p.MaxBrigadeTime) {
      p.MaxBrigadeTime = time;
      p.MaxBrigadeIndex = b;
    }
  }
}

// Every penalty of the search is at most ExcessCoef * TotalTaskTime plus the
// shortages, so bounding that product keeps all of them exact.
void RequireExactArithmetic(const TProblem& p) {
  std::int64_t bound = 0;
  if (__builtin_mul_overflow(p.ExcessCoef, p.TotalTaskTime, &bound) ||
      bound > kLargestExactPenalty - p.TotalBrigadeTime) {
    throw EOverflow(
        "Исходные данные слишком велики: произведение суммарного времени бригад на суммарное "
        "время заданий превышает допустимое значение");
  }
}

void Accept(TProblem& p) {
  if (p.TotalPenalty < p.BestPenalty) {
    ComputeDispersion(p);
    p.BestDispersion = p.Dispersion;
    p.BestPenalty = p.TotalPenalty;
    p.BestAssign = p.Assign;
  } else if (p.TotalPenalty == p.BestPenalty) {
    ComputeDispersion(p);
    if (p.Dispersion < p.BestDispersion) {
      p.BestDispersion = p.Dispersion;
      p.BestAssign = p.Assign;
    }
  }
}

void Report(const SearchProgress& progress, int done, int total) {
  if (progress && !progress(done, total)) throw EAbort();
}

// A start's local search result on its way to the acceptance rule.
struct FinishedStart {
  bool ready = false;
  std::vector<int> assign;
  std::vector<std::int64_t> load;
  std::vector<std::int64_t> penalty;
  double total_penalty = 0;
  std::mt19937 random_after;  // the generator once this start was placed
};

// Runs the local searches of the starts on worker threads. The starts share
// the random generator, so each is placed under the lock, in start order,
// with the same draws as one after the other; from then on a start depends
// on nothing but its placement. The calling thread takes the results over in
// start order. Workers stay at most a window of starts ahead of it, so the
// results waiting for it stay few.
class StartCrew {
 public:
  StartCrew(const TProblem& p, int starts, const SearchOptions& options);
  ~StartCrew() { Stop(); }
  StartCrew(const StartCrew&) = delete;
  StartCrew& operator=(const StartCrew&) = delete;

  // Waits up to `wait` for the result of `start`, the one after the last
  // taken over. Moves it into the working state of `p` and the generator
  // state after its placement into `random_after`, and returns true; false
  // when the wait ran out. Rethrows a worker's failure.
  bool TakeOver(int start, TProblem& p, std::mt19937& random_after, std::chrono::milliseconds wait);

 private:
  void Work();
  void Place(TProblem& local, int start) const;
  void Stop();

  const TProblem instance_;  // the input and coefficients, with working lists sized
  const int starts_;
  const bool gain_tables_;
  const int threads_;
  const int window_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int next_ = 0;   // the next start to place
  int taken_ = 0;  // starts taken over
  bool stop_ = false;
  std::exception_ptr failure_;
  std::vector<FinishedStart> slots_;  // start k waits in slots_[k % window_]
  std::atomic<bool> halt_{false};     // tells running local searches to stop
  std::vector<std::thread> workers_;
};

TProblem WorkingCopy(const TProblem& p) {
  TProblem copy;
  copy.TaskTime = p.TaskTime;
  copy.BrigadeTime = p.BrigadeTime;
  copy.BrigadeCount = p.BrigadeCount;
  copy.TaskCount = p.TaskCount;
  copy.ShortageCoef = p.ShortageCoef;
  copy.ExcessCoef = p.ExcessCoef;
  copy.MaxTaskIndex = p.MaxTaskIndex;
  copy.MaxBrigadeIndex = p.MaxBrigadeIndex;
  copy.Load.assign(static_cast<std::size_t>(p.BrigadeCount), 0);
  copy.Penalty.assign(static_cast<std::size_t>(p.BrigadeCount), 0);
  copy.Assign.assign(static_cast<std::size_t>(p.TaskCount), 0);
  return copy;
}

// Every worker keeps a table of a double per ordered pair of brigades; on a
// machine of many cores the tables of many brigades must not take it all.
constexpr std::size_t kTableMemoryForAllWorkers = std::size_t{256} << 20;

int ThreadCount(const SearchOptions& options, int brigades, int starts) {
  const int wanted = options.threads > 0
                         ? options.threads
                         : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const std::size_t table = Descent::TableBytes(brigades);
  const auto affordable = static_cast<int>(
      std::clamp<std::size_t>(kTableMemoryForAllWorkers / std::max<std::size_t>(table, 1), 1,
                              static_cast<std::size_t>(wanted)));
  return std::min(options.gain_tables ? affordable : wanted, starts);
}

StartCrew::StartCrew(const TProblem& p, int starts, const SearchOptions& options)
    : instance_(WorkingCopy(p)),
      starts_(starts),
      gain_tables_(options.gain_tables),
      threads_(ThreadCount(options, p.BrigadeCount, starts)),
      window_(4 * threads_ + 4),
      slots_(static_cast<std::size_t>(window_)) {
  try {
    for (int i = 0; i < threads_; ++i) workers_.emplace_back([this] { Work(); });
  } catch (...) {
    Stop();
    throw;
  }
}

void StartCrew::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  halt_.store(true);
  changed_.notify_all();
  for (std::thread& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
}

void StartCrew::Place(TProblem& local, int start) const {
  if (start < local.BrigadeCount) {
    SeedAssignment(local, local.MaxTaskIndex, start);
  } else {
    SeedAssignmentExcept(local, start - local.BrigadeCount, local.MaxBrigadeIndex);
  }
}

void StartCrew::Work() {
  try {
    TProblem local = instance_;
    Descent descent(local, gain_tables_);
    for (;;) {
      int start = 0;
      std::mt19937 random_after;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || next_ == starts_ || next_ < taken_ + window_; });
        if (stop_ || next_ == starts_) return;
        start = next_++;
        Place(local, start);
        random_after = RandomState();
      }
      ComputePenalties(local);
      if (!descent.LocalSearch(&halt_)) return;
      // The slot is free: its previous start was taken over, and the calling
      // thread reads it only once `ready` is set under the lock.
      FinishedStart& slot = slots_[static_cast<std::size_t>(start % window_)];
      slot.assign = local.Assign;
      slot.load = local.Load;
      slot.penalty = local.Penalty;
      slot.total_penalty = local.TotalPenalty;
      slot.random_after = random_after;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        slot.ready = true;
      }
      changed_.notify_all();
    }
  } catch (...) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
      stop_ = true;
    }
    halt_.store(true);
    changed_.notify_all();
  }
}

bool StartCrew::TakeOver(int start, TProblem& p, std::mt19937& random_after,
                         std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  FinishedStart& slot = slots_[static_cast<std::size_t>(start % window_)];
  if (!changed_.wait_for(lock, wait, [&] { return slot.ready || failure_; })) return false;
  if (!slot.ready) std::rethrow_exception(failure_);
  slot.ready = false;
  p.Assign.swap(slot.assign);
  p.Load.swap(slot.load);
  p.Penalty.swap(slot.penalty);
  p.TotalPenalty = slot.total_penalty;
  random_after = slot.random_after;
  ++taken_;
  lock.unlock();
  changed_.notify_all();
  return true;
}

constexpr std::chrono::milliseconds kProgressInterval{50};

// The acceptance rule runs here, on the calling thread, in start order. When
// anything stops the search, the crew is joined first and the generator is
// left as the starts taken over so far left it.
void RunStarts(TProblem& p, int starts, const SearchProgress& progress,
               const SearchOptions& options) {
  std::mt19937 random_after = RandomState();
  try {
    StartCrew crew(p, starts, options);
    for (int start = 0; start < starts; ++start) {
      while (!crew.TakeOver(start, p, random_after, kProgressInterval)) {
        Report(progress, start, starts);
      }
      Accept(p);
      Report(progress, start + 1, starts);
    }
  } catch (...) {
    SetRandomState(random_after);
    throw;
  }
}

}  // namespace

bool HasSearchableInstance(const TProblem& p) {
  return p.BrigadeCount >= 1 && p.TaskCount >= 1 &&
         p.BrigadeTime.size() == static_cast<std::size_t>(p.BrigadeCount) &&
         p.Load.size() == static_cast<std::size_t>(p.BrigadeCount) &&
         p.TaskTime.size() == static_cast<std::size_t>(p.TaskCount);
}

bool FindSolution(TProblem& p, const SearchProgress& progress) {
  return FindSolution(p, progress, SearchOptions{});
}

bool FindSolution(TProblem& p, const SearchProgress& progress, const SearchOptions& options) {
  ComputeStatistics(p);
  if (p.TotalTaskTime > p.TotalBrigadeTime) return false;
  p.ShortageCoef = 1;
  p.ExcessCoef = p.TotalBrigadeTime * p.ShortageCoef;
  RequireExactArithmetic(p);

  const int n = p.BrigadeCount;
  const int m = p.TaskCount;
  p.Penalty.assign(static_cast<std::size_t>(n), 0);
  p.Assign.assign(static_cast<std::size_t>(m), 0);
  p.BestAssign.assign(static_cast<std::size_t>(m), 0);
  p.TotalPenalty = 0;
  p.BestPenalty = static_cast<double>(p.ExcessCoef * p.TotalTaskTime);

  // Starts 0 .. N-1 pin the longest task to each brigade; starts N .. N+M-1
  // put each task alone on the first brigade of the largest working time.
  // With one brigade no task can be kept off it: the second family has no start.
  const int second_family = n >= 2 ? m : 0;
  RunStarts(p, n + second_family, progress, options);
  return true;
}

void SeedAssignment(TProblem& p, int task, int brigade) {
  std::fill(p.Load.begin(), p.Load.end(), 0);
  AssignTask(p, task, brigade);
  for (int i = 0; i < p.TaskCount; ++i) {
    if (i != task) AssignTask(p, i, RandomBelow(p.BrigadeCount));
  }
}

void SeedAssignmentExcept(TProblem& p, int task, int brigade) {
  std::fill(p.Load.begin(), p.Load.end(), 0);
  AssignTask(p, task, brigade);
  for (int i = 0; i < p.TaskCount; ++i) {
    if (i == task) continue;
    int r = RandomBelow(p.BrigadeCount);
    while (r == brigade) r = RandomBelow(p.BrigadeCount);
    AssignTask(p, i, r);
  }
}

void ComputeDispersion(TProblem& p) {
  const int n = p.BrigadeCount;
  p.RelLoad.assign(static_cast<std::size_t>(n), 0.0);
  p.SqDev.assign(static_cast<std::size_t>(n), 0.0);
  p.Dispersion = 0;
  double mean = 0;
  for (int t = 0; t < p.TaskCount; ++t) {
    p.RelLoad[static_cast<std::size_t>(p.Assign[static_cast<std::size_t>(t)])] +=
        p.TaskTime[static_cast<std::size_t>(t)];
  }
  for (int b = 0; b < n; ++b) {
    const int time = p.BrigadeTime[static_cast<std::size_t>(b)];
    if (time == 0) {
      throw EZeroDivide("Деление на ноль: время работы бригады " + IntToStr(b + 1) + " равно 0");
    }
    p.RelLoad[static_cast<std::size_t>(b)] /= time;
    mean += p.RelLoad[static_cast<std::size_t>(b)];
  }
  mean /= n;
  for (int b = 0; b < n; ++b) {
    const double deviation = p.RelLoad[static_cast<std::size_t>(b)] - mean;
    p.SqDev[static_cast<std::size_t>(b)] = deviation * deviation;
    p.Dispersion += p.SqDev[static_cast<std::size_t>(b)];
  }
  p.Dispersion /= n;
}

}  // namespace brigades
