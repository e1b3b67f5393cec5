// Single-threaded throughput of STEP record parsing: cuts a file into assembled records (strings
// decoded and pooled), then parses every record into the entity store and prints the rates.
// usage: step_parse_bench [FILE.ifc]   (default: the largest plain .ifc of the sample folder)
#include <chrono>
#include <ctime>
#include <malloc.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "ifc/step_parse.h"
#include "ifc/step_renumber.h"
#include "ifc/step_store.h"
#include "step_text_records.h"
#include "tool_start.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string largest_sample() {
  std::string best;
  uintmax_t best_size = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(CORVANE_CORPUS_DIR, ec)) {
    if (e.path().extension() != ".ifc") continue;
    uintmax_t size = e.file_size(ec);
    if (!ec && size > best_size) best_size = size, best = e.path().string();
  }
  return best;
}

std::string cpu_name() {
  std::ifstream f("/proc/cpuinfo");
  for (std::string line; std::getline(f, line);)
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  return "unknown";
}

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// CPU time of this thread: on a busy machine it shows the work better than the wall clock does.
double thread_cpu_s() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr char usage[] = "step_parse_bench [FILE.ifc]";
  if (asks_for_help(argc, argv)) return print_usage(usage, true);
  if (argc > 2 || (argc == 2 && is_option(argv[1]))) return print_usage(usage);
  mallopt(M_MMAP_THRESHOLD, 1 << 30);  // keep freed chunks for the second pass
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  std::string path = argc > 1 ? argv[1] : largest_sample();
  std::ifstream f(path, std::ios::binary);
  if (path.empty() || !f) {
    std::fprintf(stderr, "cannot open %s\n", path.empty() ? "(no sample file)" : path.c_str());
    return 1;
  }
  std::ostringstream buffer;
  buffer << f.rdbuf();
  const std::string bytes = buffer.str();
  const double mb = static_cast<double>(bytes.size()) / 1e6;

  auto t0 = Clock::now();
  std::vector<std::string> records = split_instance_records(bytes);
  double assemble_s = seconds_since(t0);

  std::printf("machine      %s, %u threads\n", cpu_name().c_str(),
              std::thread::hardware_concurrency());
  std::printf("file         %s\n", path.c_str());
  std::printf("size_mb      %.1f\n", mb);
  std::printf("records      %zu\n", records.size());
  std::printf(
      "assemble_s   %.3f  (%.1f MB/s; cutting and string decoding, not the reader's code)\n",
      assemble_s, mb / assemble_s);
  // Pass 1 writes the store and the parameters into fresh memory, as a load does; pass 2 reuses
  // that memory (kept by the allocator), which shows the parser's own cost without page faults.
  size_t failed = 0;
  for (int pass = 1; pass <= 2; ++pass) {
    step_id_renumber_init();
    step_store_reset(step_store_grow_open);
    Step_Scanner scanner;
    failed = 0;
    auto t1 = Clock::now();
    double c1 = thread_cpu_s();
    for (const std::string& r : records) {
      Step_Entity* e = step_parse_record(scanner, r.data(), r.size(), step_entity_alloc());
      if (e == nullptr)
        ++failed;
      else
        step_store_set(e->new_id, e);
    }
    double parse_s = seconds_since(t1);
    double parse_cpu_s = thread_cpu_s() - c1;
    std::printf("pass %d %s refused %zu\n", pass, pass == 1 ? "(fresh memory) " : "(reused memory)",
                failed);
    std::printf("  parse_s    %.3f wall, %.3f cpu\n", parse_s, parse_cpu_s);
    std::printf("  records_s  %.0f wall, %.0f cpu\n", static_cast<double>(records.size()) / parse_s,
                static_cast<double>(records.size()) / parse_cpu_s);
    std::printf("  mb_s       %.1f wall, %.1f cpu\n", mb / parse_s, mb / parse_cpu_s);
    if (pass == 1) release_step_entities();
  }
  release_step_entities();
  step_id_renumber_free();
  return failed == 0 ? 0 : 2;
}
