// Mesh-kernel algorithms over growing meshes: feature-edge extraction and merging, orientation
// repair with volume, a small opening cut out of a large host, and a plane cut. Each row is a
// box whose sides are tiled n x n (12 n^2 triangles), so the rows show how the work scales.
// usage: mesh_kernel_bench [largest n]   (default 160: about 300000 triangles)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "mesh/mesh_kernel.h"
#include "mesh/solid.h"
#include "tool_start.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string cpu_name() {
  std::ifstream f("/proc/cpuinfo");
  for (std::string line; std::getline(f, line);)
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  return "unknown";
}

// Box [lo, hi] with outward faces, every side a grid of n x n quads.
void tiled_box(OpenGL::Solid& s, const Vector3d& lo, const Vector3d& hi, int n) {
  const Vector3d d = hi - lo;
  const Vector3d X(d.x, 0, 0), Y(0, d.y, 0), Z(0, 0, d.z);
  auto side = [&](const Vector3d& o, const Vector3d& u, const Vector3d& v) {
    auto at = [&](int i, int j) { return o + u * (double(i) / n) + v * (double(j) / n); };
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        s.add_quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
  };
  side(lo + Z, X, Y);
  side(lo, Y, X);
  side(lo, X, Z);
  side(lo + Y, Z, X);
  side(lo + X, Y, Z);
  side(lo, Z, Y);
}

}  // namespace

int main(int argc, char** argv) {
  constexpr char usage[] = "mesh_kernel_bench [LARGEST_N]";
  if (asks_for_help(argc, argv)) return print_usage(usage, true);
  if (argc > 2 || (argc == 2 && is_option(argv[1]))) return print_usage(usage);
  const int largest = argc > 1 ? std::atoi(argv[1]) : 160;
  OpenGL::mesh_kernel_init();
  std::printf("machine: %s\n", cpu_name().c_str());
  std::printf("%8s %10s %10s %10s %10s %10s %10s\n", "faces", "edges_s", "merge_s", "repair_s",
              "volume", "opening_s", "cut_s");
  for (int n = 10; n <= largest; n *= 2) {
    OpenGL::Solid host;
    tiled_box(host, {0, 0, 0}, {4, 1, 3}, n);
    const unsigned faces = host.face_count;
    auto t = Clock::now();
    host.extract_edges(0);
    const double edges_s = seconds_since(t);
    t = Clock::now();
    host.merge_edges();
    const double merge_s = seconds_since(t);

    OpenGL::Solid flipped;
    flipped.copy_faces(host);
    flipped.flip();
    t = Clock::now();
    flipped.fix_orientation();
    bool open = false;
    const double volume = flipped.volume(open);
    const double repair_s = seconds_since(t);

    OpenGL::Solid opening;
    tiled_box(opening, {1.5, -0.5, 1}, {2.5, 1.5, 2}, 1);
    host.edge_points.clear();
    t = Clock::now();
    host.subtract(opening, 0);
    const double opening_s = seconds_since(t);

    OpenGL::Plane plane;
    plane.normal = OpenGL::Vector3f(0, 0, 1);
    plane.distance = -1.55;
    t = Clock::now();
    flipped.cut_by_plane(plane);
    const double cut_s = seconds_since(t);
    std::printf("%8u %10.4f %10.4f %10.4f %10.4f %10.4f %10.4f\n", faces, edges_s, merge_s,
                repair_s, volume, opening_s, cut_s);
  }
  OpenGL::mesh_kernel_exit();
  return 0;
}
