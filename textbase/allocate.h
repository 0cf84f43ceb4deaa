// The one way the programs allocate their tables and large buffers: from
// the heap, asked of the host first (a test host can refuse), and a refusal
// is the run-time error stop 203 at the caller's place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "textbase/runtime.h"

namespace textbase {

// The run and the place that asks: made from the Runtime at the call, so
// that the stop shows the caller's location.
struct HeapRequest {
  HeapRequest(Runtime& runtime, CallSite at = CallSite::here()) : rt(runtime), where(at) {}  // NOLINT: implicit
  Runtime& rt;
  CallSite where;
};

// One T made from `args` (value-initialised without any).
template <class T, class... Args>
std::unique_ptr<T> allocate(HeapRequest request, Args&&... args) {
  std::unique_ptr<T> p;
  if (request.rt.host.heap_grants(sizeof(T))) p.reset(new (std::nothrow) T(std::forward<Args>(args)...));
  if (!p) runtime_error_stop(request.rt, platform::kHeapOverflow, request.where);
  return p;
}

// `count` bytes, not initialised (a buffer the program fills before use).
inline std::unique_ptr<uint8_t[]> allocate_bytes(HeapRequest request, size_t count) {
  std::unique_ptr<uint8_t[]> p;
  if (request.rt.host.heap_grants(count)) p.reset(new (std::nothrow) uint8_t[count]);
  if (!p) runtime_error_stop(request.rt, platform::kHeapOverflow, request.where);
  return p;
}

// Makes `v` `count` elements long, asked of the host first. False, with v
// as it was, when the host or the heap refuses: for a table that can go on
// without the room (a Boolean result that grows is refused on the screen).
template <class T, class A>
bool resize_granted(Runtime& rt, std::vector<T, A>& v, size_t count) {
  if (!rt.host.heap_grants(count * sizeof(T))) return false;
  // The vector reports a heap that cannot grow it by throwing; here that is
  // a refusal like any other.
  try {
    v.resize(count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// As resize_granted, a refusal being the run-time error stop 203.
template <class T, class A>
void resize_table(HeapRequest request, std::vector<T, A>& v, size_t count) {
  if (!resize_granted(request.rt, v, count)) runtime_error_stop(request.rt, platform::kHeapOverflow, request.where);
}

}  // namespace textbase
