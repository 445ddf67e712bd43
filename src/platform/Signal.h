// Synchronous notifications: a subscriber runs at once, inside the sender's call.
//
// Connecting during an emit is safe (the new slot first runs at the next emit);
// disconnecting during an emit is safe (a dropped slot is not called again, even later in
// the same emit). Views that die before the model hold a ScopedConnection.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace idle {

namespace detail {
struct SignalStateBase {
  virtual ~SignalStateBase() = default;
  virtual void disconnect(std::uint64_t id) = 0;
  virtual bool connected(std::uint64_t id) const = 0;
};
}  // namespace detail

// A handle to one subscription; copying it copies the handle, not the subscription.
class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::SignalStateBase> state, std::uint64_t id)
      : state_(std::move(state)), id_(id) {}
  void disconnect() {
    if (auto s = state_.lock()) s->disconnect(id_);
    state_.reset();
  }
  bool connected() const {
    auto s = state_.lock();
    return s && s->connected(id_);
  }

 private:
  std::weak_ptr<detail::SignalStateBase> state_;
  std::uint64_t id_ = 0;
};

// Drops its subscription when it dies.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : c_(std::move(c)) {}  // NOLINT: implicit on purpose
  ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, {})) {}
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      c_.disconnect();
      c_ = std::exchange(o.c_, {});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { c_.disconnect(); }
  void disconnect() { c_.disconnect(); }
  bool connected() const { return c_.connected(); }

 private:
  Connection c_;
};

template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  Signal() : state_(std::make_shared<State>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  // A subscriber may destroy the signal's owner in the middle of an emit: the state then
  // holds itself until that emit is over.
  ~Signal() {
    if (state_->emitting > 0) state_->keep_alive = state_;
  }

  Connection connect(Slot fn) {
    auto& s = *state_;
    const std::uint64_t id = s.next_id++;
    s.slots.push_back(std::make_unique<Entry>(Entry{id, std::move(fn), true}));
    return Connection(state_, id);
  }

  void emit(Args... args) const {
    // Not through the shared pointer: copying it is two atomic operations, dearer than
    // the whole emit of a signal with one subscriber (see ~Signal for the owner's death).
    State& s = *state_;
    const std::size_t n = s.slots.size();  // slots added now wait for the next emit
    if (n == 0) return;
    ++s.emitting;
    for (std::size_t i = 0; i < n; ++i) {
      Entry* e = s.slots[i].get();  // entries never move while emitting
      if (e->active) e->fn(args...);
    }
    if (--s.emitting == 0) {
      if (s.keep_alive) {
        // The owner died during this emit; the state goes now.
        std::shared_ptr<State> last = std::move(s.keep_alive);
        return;
      }
      if (s.dirty) s.compact();
    }
  }
  void operator()(Args... args) const { emit(std::forward<Args>(args)...); }

  void disconnect_all() {
    for (auto& e : state_->slots) e->active = false;
    state_->dirty = true;
    if (state_->emitting == 0) state_->compact();
  }
  std::size_t slot_count() const {
    std::size_t n = 0;
    for (auto& e : state_->slots) n += e->active ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    std::uint64_t id;
    Slot fn;
    bool active;
  };
  struct State : detail::SignalStateBase {
    std::vector<std::unique_ptr<Entry>> slots;
    std::uint64_t next_id = 1;
    int emitting = 0;
    bool dirty = false;
    std::shared_ptr<State> keep_alive;  // set only while an emit outlives the signal

    void disconnect(std::uint64_t id) override {
      for (auto& e : slots) {
        if (e->id == id && e->active) {
          e->active = false;
          dirty = true;
        }
      }
      if (emitting == 0 && dirty) compact();
    }
    bool connected(std::uint64_t id) const override {
      for (auto& e : slots)
        if (e->id == id) return e->active;
      return false;
    }
    void compact() {
      std::erase_if(slots, [](const std::unique_ptr<Entry>& e) { return !e->active; });
      dirty = false;
    }
  };
  std::shared_ptr<State> state_;
};

}  // namespace idle
