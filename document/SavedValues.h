#pragma once

#include <cstddef>
#include <span>
#include <vector>

// The values of a table's rows, saved in one block, to put back those that a computation must not
// change: one allocation for thousands of rows instead of a copy of every row with its comment.
class SavedValues {
public:
    // `rows`: a range of pointers to rows that have values() (model or prediction vectors).
    template <class Rows>
    explicit SavedValues(const Rows& rows)
    {
        Starts.reserve(static_cast<std::size_t>(rows.count()) + 1);
        Starts.push_back(0);
        for (const auto* row : rows) {
            const auto values = row->values();
            Values.insert(Values.end(), values.begin(), values.end());
            Starts.push_back(Values.size());
        }
    }

    std::size_t RowCount() const { return Starts.size() - 1; }
    std::span<const float> Row(std::size_t row) const
    {
        return std::span<const float>(Values).subspan(Starts[row], Starts[row + 1] - Starts[row]);
    }

private:
    std::vector<float> Values;
    std::vector<std::size_t> Starts;  // where each row begins in Values, and where the last ends
};
