#include "solver/find_solution.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "model/dispersion.h"
#include "model/penalty_rule.h"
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

// false when the caller asked the search to stop.
bool GoOn(const SearchProgress& progress, int done, int total) {
  return !progress || progress(done, total);
}

// A start's local search result on its way to the acceptance rule.
struct FinishedStart {
  bool ready = false;
  std::vector<int> assign;
  std::vector<std::int64_t> load;
  std::vector<std::int64_t> penalty;
  double total_penalty = 0;
  Random random_after;  // the generator once this start was placed
};

// Runs the local searches of the starts on worker threads. The starts share
// the crew's copy of the generator, so each is placed under the lock, in start order,
// with the same draws as one after the other; from then on a start depends
// on nothing but its placement. A worker takes a batch of consecutive starts
// at a time, placing them all under one lock and handing their results over
// together, so that short starts do not spend their time on the lock. The
// calling thread takes the results over in start order. Workers stay at most
// a window of starts ahead of it, so the results waiting for it stay few.
class StartCrew {
 public:
  StartCrew(const TProblem& p, const Random& random, int starts, const SearchOptions& options);
  ~StartCrew() { Stop(); }
  StartCrew(const StartCrew&) = delete;
  StartCrew& operator=(const StartCrew&) = delete;

  // Waits up to `wait` for the result of `start`, the one after the last
  // taken over. Moves it into the working state of `p` and the generator
  // state after its placement into `random_after`, and returns true; false
  // when the wait ran out. Rethrows a worker's failure.
  bool TakeOver(int start, TProblem& p, Random& random_after, std::chrono::milliseconds wait);

 private:
  struct Batch {
    int first;
    int end;
  };
  void Work();
  Batch Claim(TProblem& local);
  void Place(TProblem& local, int start);
  FinishedStart& SlotOf(int start) { return slots_[static_cast<std::size_t>(start % window_)]; }
  void Stop();

  const TProblem instance_;  // the input and coefficients, with working lists sized
  const int starts_;
  const bool fast_passes_;
  const int threads_;
  const int batch_;  // starts a worker takes at a time
  const int window_;
  Random random_;  // drawn from by the placements, under the lock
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

// The record a worker places its starts on: the whole record, so that every
// field the search reads comes along (a field added later included), with the
// working lists sized afresh and the results left out.
TProblem WorkingCopy(const TProblem& p) {
  TProblem copy = p;
  copy.Load.assign(static_cast<std::size_t>(p.BrigadeCount), 0);
  copy.Penalty.assign(static_cast<std::size_t>(p.BrigadeCount), 0);
  copy.Assign.assign(static_cast<std::size_t>(p.TaskCount), 0);
  copy.BestAssign.clear();
  copy.RelLoad.clear();
  copy.SqDev.clear();
  return copy;
}

int ThreadCount(const SearchOptions& options, int starts) {
  const int wanted = options.threads > 0
                         ? options.threads
                         : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::min(wanted, starts);
}

// Enough starts per batch that a worker takes the lock about 32 times over
// the search, at most 16. Batches matter only where starts are short, on
// small instances; the window holds a working state per start, so a batch
// holds at most about 4096 brigades and tasks in all, and the window grows
// only by two batches per worker.
int BatchSize(const TProblem& p, int threads, int starts) {
  const int most = std::clamp(4096 / (p.BrigadeCount + p.TaskCount), 1, 16);
  return std::clamp(starts / (32 * threads), 1, most);
}

StartCrew::StartCrew(const TProblem& p, const Random& random, int starts,
                     const SearchOptions& options)
    : instance_(WorkingCopy(p)),
      starts_(starts),
      fast_passes_(options.fast_passes),
      threads_(ThreadCount(options, starts)),
      batch_(BatchSize(p, threads_, starts)),
      window_(4 * threads_ + 4 + 2 * threads_ * (batch_ - 1)),
      random_(random),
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

void StartCrew::Place(TProblem& local, int start) {
  if (start < local.BrigadeCount) {
    SeedAssignment(local, local.MaxTaskIndex, start, random_);
  } else {
    SeedAssignmentExcept(local, start - local.BrigadeCount, local.MaxBrigadeIndex, random_);
  }
}

// Places the next batch of starts, each into its slot with the generator
// after its placement. An empty batch when there is nothing left to do.
StartCrew::Batch StartCrew::Claim(TProblem& local) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return stop_ || next_ == starts_ || next_ < taken_ + window_; });
  if (stop_ || next_ == starts_) return {0, 0};
  const Batch batch{next_, std::min({starts_, next_ + batch_, taken_ + window_})};
  for (; next_ < batch.end; ++next_) {
    Place(local, next_);
    // The slot is free: its previous start was taken over, and the calling
    // thread reads it only once `ready` is set under the lock.
    FinishedStart& slot = SlotOf(next_);
    slot.assign = local.Assign;
    slot.load = local.Load;
    slot.random_after = random_;
  }
  return batch;
}

void StartCrew::Work() {
  try {
    TProblem local = instance_;
    Descent descent(local, fast_passes_);
    for (;;) {
      const Batch batch = Claim(local);
      if (batch.first == batch.end) return;
      for (int start = batch.first; start < batch.end; ++start) {
        FinishedStart& slot = SlotOf(start);
        local.Assign.swap(slot.assign);
        local.Load.swap(slot.load);
        ComputePenalties(local);
        if (!descent.LocalSearch(&halt_)) return;
        slot.assign = local.Assign;
        slot.load = local.Load;
        slot.penalty = local.Penalty;
        slot.total_penalty = local.TotalPenalty;
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        for (int start = batch.first; start < batch.end; ++start) SlotOf(start).ready = true;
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

bool StartCrew::TakeOver(int start, TProblem& p, Random& random_after,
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

// The acceptance rule runs here, on the calling thread, in start order.
// Returns false when `progress` asked to stop.
bool TakeOverInOrder(StartCrew& crew, TProblem& p, Random& random_after, int starts,
                     const SearchProgress& progress) {
  for (int start = 0; start < starts; ++start) {
    while (!crew.TakeOver(start, p, random_after, kProgressInterval)) {
      if (!GoOn(progress, start, starts)) return false;
    }
    Accept(p);
    if (!GoOn(progress, start + 1, starts)) return false;
  }
  return true;
}

// Returns false when `progress` asked to stop. However the search ends,
// `random` is left as the starts taken over left it.
bool RunStarts(TProblem& p, Random& random, int starts, const SearchProgress& progress,
               const SearchOptions& options) {
  Random random_after = random;
  try {
    StartCrew crew(p, random, starts, options);
    const bool finished = TakeOverInOrder(crew, p, random_after, starts, progress);
    random = random_after;
    return finished;
  } catch (...) {
    random = random_after;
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

SolveStatus FindSolution(TProblem& p, Random& random, const SearchProgress& progress,
                         const SearchOptions& options) {
  ComputeStatistics(p);
  if (p.TotalTaskTime > p.TotalBrigadeTime) return SolveStatus::kUnsolvable;
  p.ShortageCoef = kSolveShortageCoef;
  p.ExcessCoef = SolveExcessCoef(p.TotalBrigadeTime);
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
  const bool finished = RunStarts(p, random, n + second_family, progress, options);
  return finished ? SolveStatus::kSolved : SolveStatus::kCancelled;
}

void SeedAssignment(TProblem& p, int task, int brigade, Random& random) {
  std::fill(p.Load.begin(), p.Load.end(), 0);
  AssignTask(p, task, brigade);
  for (int i = 0; i < p.TaskCount; ++i) {
    if (i != task) AssignTask(p, i, RandomBelow(random, p.BrigadeCount));
  }
}

void SeedAssignmentExcept(TProblem& p, int task, int brigade, Random& random) {
  std::fill(p.Load.begin(), p.Load.end(), 0);
  AssignTask(p, task, brigade);
  for (int i = 0; i < p.TaskCount; ++i) {
    if (i == task) continue;
    int r = RandomBelow(random, p.BrigadeCount);
    while (r == brigade) r = RandomBelow(random, p.BrigadeCount);
    AssignTask(p, i, r);
  }
}

void ComputeDispersion(TProblem& p) {
  const int n = p.BrigadeCount;
  p.RelLoad.assign(static_cast<std::size_t>(n), 0.0);
  p.SqDev.assign(static_cast<std::size_t>(n), 0.0);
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
  }
  p.Dispersion = DispersionOf(p.RelLoad, p.SqDev);
}

}  // namespace brigades
