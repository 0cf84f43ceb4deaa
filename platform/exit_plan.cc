/*
 * Keeps the actions to run when the program ends and carries them out in order of registration.
 * add() fills a free slot and returns a token holding its id; cancelling the token or running the
 * plan frees the slot. A signal may interrupt any of this, so flags of type sig_atomic_t, set last
 * and cleared first, tell a handler what is complete.
 */
#include "platform/exit_plan.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/terminal.h"
#include "platform/write_fully.h"

namespace platform {

namespace {

bool copy_path(char (&to)[kExitPathMax], std::string_view from) {
  // The terminator needs a byte, so the longest path kept has kExitPathMax - 1 characters, 4095.
  if (from.empty() || from.size() >= kExitPathMax) return false;
  std::memcpy(to, from.data(), from.size());
  to[from.size()] = '\0';
  return true;
}

}  // namespace

PreparedFile::PreparedFile(size_t capacity) : bytes_(new uint8_t[capacity]()), capacity_(capacity) {}

void PreparedFile::reserve(size_t capacity) {
  if (capacity <= capacity_) return;
  // Held while the buffer changes: a signal meanwhile writes nothing.
  const sig_atomic_t was_held = held_;
  held_ = 1;
  // The new buffer holds only zeros, so the old length must be gone before the hold is lifted, or
  // a later run would write those zeros over the final file.
  length_ = 0;
  bytes_.reset(new uint8_t[capacity]());
  capacity_ = capacity;
  held_ = was_held;
}

bool PreparedFile::set_paths(std::string_view temp_path, std::string_view final_path) {
  // Cleared before the copies and set after them, so a handler never uses a half-copied path.
  have_paths_ = 0;
  if (!copy_path(temp_path_, temp_path) || !copy_path(final_path_, final_path)) {
    temp_path_[0] = final_path_[0] = '\0';
    return false;
  }
  have_paths_ = 1;
  return true;
}

void PreparedFile::write_now() const {
  if (!ready()) return;
  size_t total = static_cast<size_t>(length_);
  int fd = ::open(temp_path_, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  bool ok = fd >= 0 && write_fully(fd, bytes_.get(), total);
  // close() can report a write error that came late, so its failure also prevents the rename.
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (ok && ::rename(temp_path_, final_path_) != 0) ok = false;
  if (!ok) ::unlink(temp_path_);
}

ExitToken& ExitToken::operator=(ExitToken&& other) noexcept {
  if (this != &other) {
    cancel();
    plan_ = other.plan_;
    id_ = other.id_;
    // The source is emptied, or its destructor would cancel the action just moved.
    other.plan_ = nullptr;
    other.id_ = 0;
  }
  return *this;
}

void ExitToken::cancel() {
  if (plan_) plan_->cancel(id_);
  plan_ = nullptr;
  id_ = 0;
}

bool ExitToken::pending() const { return plan_ && plan_->pending(id_); }

ExitToken ExitPlan::restore_terminal() { return add(ExitActionKind::RestoreTerminal, {}, nullptr); }

ExitToken ExitPlan::remove_file(std::string_view host_path) {
  // Checked here because add() ignores the result of copy_path() and would keep a slot with an
  // empty path.
  if (host_path.empty() || host_path.size() >= kExitPathMax) return {};
  return add(ExitActionKind::RemoveFile, host_path, nullptr);
}

ExitToken ExitPlan::write_file(const PreparedFile& file) { return add(ExitActionKind::WriteFile, {}, &file); }

ExitToken ExitPlan::add(ExitActionKind kind, std::string_view path, const PreparedFile* file) {
  for (Slot& s : slots_) {
    if (s.used) continue;
    s.kind = kind;
    s.file = file;
    s.path[0] = '\0';
    if (!path.empty()) copy_path(s.path, path);
    s.id = next_id_++;
    s.used = 1;  // complete now: a handler may take it
    return ExitToken(this, s.id);
  }
  return {};
}

void ExitPlan::cancel(uint32_t id) {
  // Slots are reused but get a new id each time, so a token whose action has run does not cancel
  // the slot's next user.
  for (Slot& s : slots_)
    if (s.used && s.id == id) s.used = 0;
}

bool ExitPlan::pending(uint32_t id) const {
  for (const Slot& s : slots_)
    if (s.used && s.id == id) return true;
  return false;
}

int ExitPlan::pending() const {
  int n = 0;
  for (const Slot& s : slots_)
    if (s.used) ++n;
  return n;
}

void ExitPlan::run(ExitCause cause, void (*on_step)(void*, const ExitStep&), void* context) {
  // A handler may return to interrupted code that is about to read errno.
  int saved_errno = errno;
  // Lowest registration number first; each action is taken out before it
  // runs, so that nothing runs twice even if an action is cut short.
  for (;;) {
    Slot* next = nullptr;
    // Reuse breaks the link between position and age: with id 7 in slot 0 and id 3 in slot 1, slot
    // 1 runs first.
    for (Slot& s : slots_)
      if (s.used && (!next || s.id < next->id)) next = &s;
    if (!next) break;
    next->used = 0;
    ExitStep step{next->kind, next->path};
    bool done = true;
    switch (next->kind) {
      case ExitActionKind::RestoreTerminal:
        // A stop of the program's own drops the keys typed ahead, as
        // leaving the screen does; a signal leaves the input alone.
        restore_terminal_on_exit(cause == ExitCause::Stop);
        break;
      case ExitActionKind::RemoveFile:
        ::unlink(next->path);
        break;
      case ExitActionKind::WriteFile: {
        const PreparedFile& f = *next->file;
        done = cause != ExitCause::Crash && f.ready();
        if (done) f.write_now();
        // The slot's own path is empty for this kind, so the step reports the file's final path.
        step.path = f.final_path();
        break;
      }
    }
    if (done && on_step) on_step(context, step);
  }
  errno = saved_errno;
}

}  // namespace platform
