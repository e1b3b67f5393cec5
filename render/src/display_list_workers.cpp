#include "display_list_workers.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>

#include "ifc/ifc_entities.h"
#include "mesh/solid.h"

namespace {

size_t weight_of(const OpenGL::Solid& mesh) {
  return size_t(mesh.face_count) + mesh.edge_points.size() / 2 + 1;
}

size_t weight_of(Mesh_Run run) {
  size_t weight = 0;
  for (const OpenGL::Solid* mesh : run) weight += weight_of(*mesh);
  return weight;
}

}  // namespace

int display_list_worker_count() {
  const int cores = int(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 1, 6);
}

Display_List_Workers::Display_List_Workers(int threads) {
  if (threads <= 0 || !QOpenGLContext::supportsThreadedOpenGL() ||
      !QOpenGLContext::globalShareContext()) {
    return;
  }
  for (int i = 0; i < threads; ++i) {
    auto surface = std::make_unique<QOffscreenSurface>();
    surface->setFormat(QOpenGLContext::globalShareContext()->format());
    surface->create();
    if (!surface->isValid()) break;
    QOffscreenSurface* s = surface.get();
    surfaces_.push_back(std::move(surface));
    threads_.emplace_back([this, s] { run(s); });
  }
}

Display_List_Workers::~Display_List_Workers() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
    queue_.clear();
  }
  work_.notify_all();
  for (std::thread& t : threads_) t.join();
  // Lists still held here go with the share group; the owner drains while it has a context.
}

void Display_List_Workers::run(QOffscreenSurface* surface) {
  QOpenGLContext context;
  context.setShareContext(QOpenGLContext::globalShareContext());
  context.setFormat(surface->format());
  // Without a context of its own this thread compiles nothing: every mesh stays queued until
  // the drawing thread takes it back.
  if (!context.create() || !context.makeCurrent(surface)) return;
  Gl_Display_List_Compiler compiler;
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return quit_ || !queue_.empty(); });
    if (quit_) break;
    const OpenGL::Solid* mesh = queue_.front();
    queue_.pop_front();
    auto job = jobs_.find(mesh);
    if (job == jobs_.end() || job->second.state != Job::State::queued) continue;
    job->second.state = Job::State::running;
    ++running_;
    // A running job is neither removed nor changed by others: its run is read unlocked.
    const Mesh_Run run = job->second.run;
    lock.unlock();
    const uint32_t faces = compiler.compile_run_faces(run);
    const uint32_t edges = compiler.compile_run_edges(run);
    // The lists are complete before another context calls them.
    glFinish();
    lock.lock();
    // Jobs are only removed once done, so the entry is still there.
    Job& done = jobs_.at(mesh);
    done.faces = faces;
    done.edges = edges;
    done.state = Job::State::done;
    --running_;
    finished_.notify_all();
  }
  lock.unlock();
  context.doneCurrent();
}

bool Display_List_Workers::queue(Mesh_Run run, Mesh_Gate& gate) {
  if (threads_.empty() || run.empty()) return false;
  {
    std::lock_guard lock(mutex_);
    const OpenGL::Solid* first = run.front();
    if (jobs_.count(first) != 0) return false;
    Job& job = jobs_[first];
    job.run.assign(run.begin(), run.end());
    job.weight = weight_of(run);
    job.lease = Mesh_Gate::Lease(gate);
    queue_.push_back(first);
    pending_ += job.weight;
  }
  work_.notify_one();
  return true;
}

void Display_List_Workers::forget(std::unordered_map<const OpenGL::Solid*, Job>::iterator job) {
  pending_ -= job->second.weight;
  jobs_.erase(job);
}

std::optional<uint32_t> Display_List_Workers::take_faces(Mesh_Run run) {
  return take(run, &Job::faces_taken, &Job::faces);
}

std::optional<uint32_t> Display_List_Workers::take_edges(Mesh_Run run) {
  return take(run, &Job::edges_taken, &Job::edges);
}

std::optional<uint32_t> Display_List_Workers::take(Mesh_Run run, bool Job::*taken,
                                                   uint32_t Job::*list) {
  if (run.empty()) return std::nullopt;
  const OpenGL::Solid* first = run.front();
  std::unique_lock lock(mutex_);
  auto job = jobs_.find(first);
  if (job == jobs_.end()) return std::nullopt;
  if (!std::equal(run.begin(), run.end(), job->second.run.begin(), job->second.run.end()))
    return std::nullopt;
  if (job->second.state == Job::State::queued) {
    // Not started: the caller is quicker compiling it now than waiting for a worker.
    forget(job);
    return std::nullopt;
  }
  finished_.wait(lock, [&] { return jobs_.at(first).state == Job::State::done; });
  job = jobs_.find(first);
  Job& done = job->second;
  if (done.*taken) return std::nullopt;
  done.*taken = true;
  const uint32_t handed = done.*list;
  if (handed != 0) ++handed_over_;
  if (done.faces_taken && done.edges_taken) forget(job);
  return handed;
}

size_t Display_List_Workers::pending() const {
  std::lock_guard lock(mutex_);
  return pending_;
}

size_t Display_List_Workers::handed_over() const {
  std::lock_guard lock(mutex_);
  return handed_over_;
}

void Display_List_Workers::drain() {
  std::unique_lock lock(mutex_);
  queue_.clear();
  finished_.wait(lock, [&] { return running_ == 0; });
  for (auto& [mesh, job] : jobs_) {
    if (job.state != Job::State::done) continue;
    if (!job.faces_taken && job.faces != 0) glDeleteLists(job.faces, 1);
    if (!job.edges_taken && job.edges != 0) glDeleteLists(job.edges, 1);
  }
  jobs_.clear();
  pending_ = 0;
}

namespace {

// The product's meshes, and the shared meshes of its mapped items whose lists are not made yet.
void queue_product(Display_List_Workers& workers, Ifc_Product& product, Mesh_Gate& gate) {
  product.for_each_mesh_run([&](Mesh_Run run) { workers.queue(run, gate); });
  // Shared meshes of mapped items get their lists once, with the first product that shows them.
  product.for_each_mapped_mesh([&](Ifc_Representation_Item&,
                                   Ifc_Geometric_Representation_Item& item, const OpenGL::Matrix&) {
    const OpenGL::Solid* shared = &item.mesh();
    if (!item.display_record().built()) workers.queue(Mesh_Run(&shared, 1), gate);
  });
}

}  // namespace

Ahead_Lists::Ahead_Lists(std::function<Display_List_Workers*()> workers,
                         const std::vector<Ifc_Product*>& products, Mesh_Gate& gate,
                         size_t least_weight, size_t ahead_weight)
    : get_workers_(std::move(workers)),
      products_(products),
      gate_(gate),
      least_weight_(least_weight),
      ahead_weight_(ahead_weight) {}

Ahead_Lists::~Ahead_Lists() {
  gate_.release(*this);
  if (workers_) workers_->drain();
}

void Ahead_Lists::let_go() {
  if (workers_) workers_->drain();
  // The meshes change: nothing more is queued, the pass compiles the rest itself.
  workers_ = nullptr;
  compiler_.workers_ = nullptr;
  get_workers_ = nullptr;
}

void Ahead_Lists::top_up(size_t from) {
  if (get_workers_) {
    Display_List_Workers* workers =
        stale_weight(products_, from, least_weight_) >= least_weight_ ? get_workers_() : nullptr;
    get_workers_ = nullptr;
    if (workers && workers->threads() > 0) workers_ = workers;
    compiler_.workers_ = workers_;
    if (workers_) gate_.hold(*this);
  }
  if (!workers_) return;
  next_ = std::max(next_, from);
  while (next_ < products_.size() && workers_->pending() < ahead_weight_) {
    Ifc_Product* product = products_[next_++];
    if (product && product->lists_stale) queue_product(*workers_, *product, gate_);
  }
}

size_t stale_weight(const std::vector<Ifc_Product*>& products, size_t from, size_t most) {
  size_t weight = 0;
  for (size_t i = from; i < products.size() && weight < most; ++i) {
    const Ifc_Product* product = products[i];
    if (!product || !product->lists_stale) continue;
    for (const OpenGL::Solid* mesh : product->meshes())
      if (mesh) weight += weight_of(*mesh);
  }
  return weight;
}

bool queue_stale_lists(Display_List_Workers& workers, const std::vector<Ifc_Product*>& products,
                       Mesh_Gate& gate) {
  if (workers.threads() == 0) return false;
  for (Ifc_Product* product : products)
    if (product && product->lists_stale) queue_product(workers, *product, gate);
  return true;
}

uint32_t Ahead_Lists::Compiler::compile_run_faces(Mesh_Run run) {
  if (workers_)
    if (const std::optional<uint32_t> list = workers_->take_faces(run)) return *list;
  return Gl_Display_List_Compiler::compile_run_faces(run);
}

uint32_t Ahead_Lists::Compiler::compile_run_edges(Mesh_Run run) {
  if (workers_)
    if (const std::optional<uint32_t> list = workers_->take_edges(run)) return *list;
  return Gl_Display_List_Compiler::compile_run_edges(run);
}

void build_stale_lists(std::function<Display_List_Workers*()> workers,
                       const std::vector<Ifc_Product*>& products, Mesh_Gate& gate) {
  // Nothing is drawn meanwhile, so no list compiled ahead is thrown away: the workers get every
  // stale mesh at once, from the front of the list, while this thread builds the records from
  // its back, compiling itself what no worker has started, until the two meet.
  Ahead_Lists ahead(std::move(workers), products, gate, Ahead_Lists::default_least_weight,
                    SIZE_MAX);
  ahead.top_up(0);
  for (size_t i = products.size(); i-- > 0;) {
    Ifc_Product* product = products[i];
    if (product && product->lists_stale) product->build_display_lists(ahead.compiler());
  }
}
