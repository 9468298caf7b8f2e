/*
 * Stores a row of floats in a block sized in multiples of a growth step, with an optional comment
 * on the heap. insert, remove and append change the length through resize, which reallocates only
 * when the rounded capacity changes. length_ counts the slots in use and capacity_ the allocated
 * ones; slots added by a reallocation there start as MISSING_VALUE.
 */
#include "ModelVector.h"

#include "MissingValue.h"

#include <algorithm>

ModelVector::ModelVector(int length, int growthStep)
{
    // Must come before resize, which divides by the step; the setter keeps it at 1 or more.
    setGrowthStep(growthStep);
    resize(length);
}

ModelVector::ModelVector(const ModelVector& other)
    : slots_(other.length_ > 0 ? std::make_unique_for_overwrite<float[]>(static_cast<std::size_t>(other.length_))
                               : nullptr),
      comment_(other.comment_ ? std::make_unique<std::string>(*other.comment_) : nullptr),
      capacity_(other.length_),
      length_(other.length_),
      growthStep_(other.growthStep_)
{
    std::copy(other.slots_.get(), other.slots_.get() + length_, slots_.get());
}

ModelVector& ModelVector::operator=(const ModelVector& other)
{
    if (this != &other) {
        // Copying first means that a failed allocation throws before this row has changed.
        ModelVector copy(other);
        slots_ = std::move(copy.slots_);
        comment_ = std::move(copy.comment_);
        capacity_ = copy.capacity_;
        length_ = copy.length_;
        growthStep_ = copy.growthStep_;
    }
    return *this;
}

const std::string& ModelVector::comment() const
{
    static const std::string none;
    return comment_ ? *comment_ : none;
}

void ModelVector::setComment(std::string comment)
{
    if (comment.empty())
        comment_.reset();
    else if (comment_)
        *comment_ = std::move(comment);
    else
        comment_ = std::make_unique<std::string>(std::move(comment));
}

void ModelVector::clear()
{
    slots_.reset();
    comment_.reset();
    capacity_ = 0;
    length_ = 0;
}

void ModelVector::setGrowthStep(int growthStep)
{
    growthStep_ = std::max(growthStep, 1);
}

void ModelVector::resize(int length)
{
    length = std::max(length, 0);
    // Rounds up to whole steps: with a step of 4, length 5 gives 8 and length 4 gives 4.
    const int newCapacity = length == 0 ? 0 : ((length - 1) / growthStep_ + 1) * growthStep_;
    if (newCapacity != capacity_) {
        std::unique_ptr<float[]> slots =
            newCapacity > 0 ? std::make_unique_for_overwrite<float[]>(static_cast<std::size_t>(newCapacity)) : nullptr;
        const int kept = std::min(capacity_, newCapacity);
        std::copy(slots_.get(), slots_.get() + kept, slots.get());
        std::fill(slots.get() + kept, slots.get() + newCapacity, MISSING_VALUE);
        slots_ = std::move(slots);
        capacity_ = newCapacity;
    }
    length_ = length;
}

void ModelVector::insert(int index, float value)
{
    resize(length_ + 1);
    // length_ already counts the new slot. Inserting at 1 into three values moves slots 1 and 2 to
    // 2 and 3, last one first because the ranges overlap.
    std::copy_backward(slots_.get() + index, slots_.get() + length_ - 1, slots_.get() + length_);
    slots_[static_cast<std::size_t>(index)] = value;
}

float ModelVector::remove(int index)
{
    const float removed = slots_[static_cast<std::size_t>(index)];
    std::copy(slots_.get() + index + 1, slots_.get() + length_, slots_.get() + index);
    // The freed slot must not bring the old value back if the row grows again without reallocating.
    slots_[static_cast<std::size_t>(length_ - 1)] = MISSING_VALUE;
    resize(length_ - 1);
    return removed;
}

void ModelVector::append(float value)
{
    resize(length_ + 1);
    slots_[static_cast<std::size_t>(length_ - 1)] = value;
}

void ModelVector::fill(float value)
{
    // Spare slots are filled too, so they show this value if the row later grows within its
    // capacity.
    std::fill(slots_.get(), slots_.get() + capacity_, value);
}

bool ModelVector::isEmpty() const
{
    return std::all_of(slots_.get(), slots_.get() + length_, isMissing);
}

bool ModelVector::hasNoInputValue(std::span<const int> inputPositions) const
{
    // all_of is true for an empty list, so without this branch every row would count as having no
    // input value.
    if (inputPositions.empty())
        return isEmpty();
    // A position beyond the row's length holds no value either.
    return std::all_of(inputPositions.begin(), inputPositions.end(),
                       [this](int position) { return position >= length_ || isMissing((*this)[position]); });
}
