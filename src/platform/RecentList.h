// The latest `capacity` records, oldest first. Once it is full, a new record takes the
// place of the oldest and reuses what that one holds (a text's buffer, say): a steady
// stream of records stops reaching the heap once the list has filled.
#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace idle {

template <class T>
class RecentList {
 public:
  explicit RecentList(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;
    const_iterator() = default;
    const_iterator(const RecentList* list, std::size_t i) : list_(list), i_(i) {}
    reference operator*() const { return (*list_)[i_]; }
    pointer operator->() const { return &(*list_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++i_;
      return old;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

   private:
    const RecentList* list_ = nullptr;
    std::size_t i_ = 0;
  };

  // The slot of a new record, last in order: the oldest record's once the list is full.
  // It holds whatever it held before; the caller sets every field.
  T& push() {
    if (size_ < capacity_) {
      const std::size_t at = slot(size_);
      if (at == slots_.size()) slots_.emplace_back();
      ++size_;
      return slots_[at];
    }
    T& oldest = slots_[head_];
    head_ = (head_ + 1) % capacity_;
    return oldest;
  }

  // Makes every slot now, each readied by `ready` (a text's buffer reserved, say), so that
  // not even the first records allocate.
  template <class Ready>
  void prepare(Ready&& ready) {
    slots_.reserve(capacity_);
    while (slots_.size() < capacity_) ready(slots_.emplace_back());
  }

  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  const T& operator[](std::size_t i) const { return slots_[slot(i)]; }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[size_ - 1]; }
  T& back() { return slots_[slot(size_ - 1)]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }
  // Empties the list; the slots and what they hold stay for the next records.
  void clear() {
    size_ = 0;
    head_ = 0;
  }

 private:
  std::size_t slot(std::size_t i) const { return (head_ + i) % capacity_; }

  std::size_t capacity_;
  std::vector<T> slots_;  // grows up to capacity_, then only reused
  std::size_t head_ = 0;  // the oldest record's slot
  std::size_t size_ = 0;
};

}  // namespace idle
