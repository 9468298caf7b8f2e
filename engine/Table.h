#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// An ordered, index-addressed table of pointers to items. An owning table destroys its items when it is
// flushed or destroyed; a non-owning table (the variables of a local error model, which are descriptors
// owned by the prediction model) only forgets them. The item array grows by the growth step, which the
// readers may change to grow large tables in bigger steps.
//
// Positions follow the callers' habits: insert takes a 0-based position, remove a 1-based one.
template <class T>
class Table {
public:
    static constexpr int DefaultGrowthStep = 20;

    explicit Table(bool owning = true, int growthStep = DefaultGrowthStep)
        : growthStep_(std::max(growthStep, 1)), owning_(owning) {}
    ~Table() { flush(); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Puts `item` before the item at the 0-based `position` (clamped to 0..count). An owning table takes
    // ownership. When the array is full it grows by one growth step; if that allocation fails the table
    // is left as it was and the exception reaches the caller.
    void insert(int position, T* item)
    {
        if (count() == capacity_)
            grow(capacity_ + growthStep_);
        position = std::clamp(position, 0, count());
        items_.insert(items_.begin() + position, item);
    }

    void append(T* item) { insert(count(), item); }

    // Takes out the item at the 1-based `position` and hands it to the caller, who destroys or keeps it.
    // Answers nullptr when there is no item at that position (an empty table, for one).
    T* remove(int position)
    {
        if (position < 1 || position > count())
            return nullptr;
        T* item = items_[static_cast<std::size_t>(position - 1)];
        items_.erase(items_.begin() + (position - 1));
        return item;
    }

    // Destroys the items if owning, releases the array; count and capacity become 0.
    void flush()
    {
        if (owning_)
            for (T* item : items_)
                delete item;
        items_ = {};
        capacity_ = 0;
    }

    // Flushes, then makes room for `capacity` items (readers that know the count in advance).
    void reserve(int capacity)
    {
        flush();
        grow(std::max(capacity, 0));
    }

    T* item(int index) const { return items_[static_cast<std::size_t>(index)]; }
    T& operator[](int index) const { return *items_[static_cast<std::size_t>(index)]; }
    int count() const { return static_cast<int>(items_.size()); }
    int capacity() const { return capacity_; }
    int growthStep() const { return growthStep_; }
    void setGrowthStep(int growthStep) { growthStep_ = std::max(growthStep, 1); }
    bool owning() const { return owning_; }

    // Exchanges the items (and ownership) of the two tables, without copying or destroying any.
    void swap(Table& other) noexcept
    {
        items_.swap(other.items_);
        std::swap(capacity_, other.capacity_);
        std::swap(growthStep_, other.growthStep_);
        std::swap(owning_, other.owning_);
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    void grow(int capacity)
    {
        items_.reserve(static_cast<std::size_t>(capacity));
        capacity_ = capacity;
    }

    std::vector<T*> items_;
    int capacity_ = 0;
    int growthStep_;
    bool owning_;
};
