#pragma once

#include <memory>
#include <span>
#include <string>

// One row of values in variable order, with an optional comment. The row allocates its value slots in
// multiples of its growth step; the capacity and the growth step are part of the model file, so they
// follow that rule exactly: after every resize the capacity is the smallest multiple of the growth step
// not below the length, and after a copy it equals the length.
//
// A model holds a million rows and more: the row keeps its values and its comment behind one pointer
// each, so that a row of six values costs about 90 bytes rather than 140.
class ModelVector {
public:
    static constexpr int DefaultGrowthStep = 5;

    // A row of `length` missing values; `growthStep` below 1 is taken as 1.
    explicit ModelVector(int length = 0, int growthStep = DefaultGrowthStep);
    ModelVector(const ModelVector& other);
    ModelVector& operator=(const ModelVector& other);
    virtual ~ModelVector() = default;

    // Releases the values and the comment: length and capacity become 0.
    virtual void clear();

    // Sets the length; a changed capacity makes new slots that hold MISSING_VALUE.
    void resize(int length);
    // 0-based; the values from `index` on move one place up.
    void insert(int index, float value);
    // 0-based; the values after `index` move one place down. Answers the removed value.
    float remove(int index);
    void append(float value);
    // Stores `value` in every allocated slot, also those beyond the length.
    void fill(float value);

    int length() const { return length_; }
    int capacity() const { return capacity_; }
    int growthStep() const { return growthStep_; }
    void setGrowthStep(int growthStep);

    float& operator[](int index) { return slots_[static_cast<std::size_t>(index)]; }
    float operator[](int index) const { return slots_[static_cast<std::size_t>(index)]; }
    float* data() { return slots_.get(); }
    const float* data() const { return slots_.get(); }
    std::span<float> values() { return {slots_.get(), static_cast<std::size_t>(length_)}; }
    std::span<const float> values() const { return {slots_.get(), static_cast<std::size_t>(length_)}; }

    const std::string& comment() const;
    void setComment(std::string comment);
    bool hasComment() const { return comment_ != nullptr; }

    // True when every value in use is missing (a row of length 0 is empty). The engine leaves empty
    // model vectors out of every computation.
    bool isEmpty() const;
    // True when every listed position holds MISSING_VALUE; without a list, the same as isEmpty().
    bool hasNoInputValue(std::span<const int> inputPositions) const;

private:
    std::unique_ptr<float[]> slots_;        // capacity_ values
    std::unique_ptr<std::string> comment_;  // null: no comment (never an empty one)
    int capacity_ = 0;
    int length_ = 0;
    int growthStep_ = DefaultGrowthStep;
};
