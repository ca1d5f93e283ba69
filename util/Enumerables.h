#pragma once

#include <concepts>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/random.h"

namespace cc {

// Anything with size() and operator[]: std::vector, std::deque, std::array, a span...
template <class L>
concept IndexableList = requires(L& list, std::size_t i) {
    { list.size() } -> std::convertible_to<std::size_t>;
    list[i];
};

// Generic helpers over arrays (std::vector) and indexable lists. "Default value" is T{}: null for
// pointers and handles, zero for numbers. Random choices draw from the Random passed in.
struct Enumerables {
    // `sequence` with `values` appended in order. Pass the sequence by move to reuse its storage
    // (with no values the very same buffer comes back); a copied argument is left as it was.
    template <class T>
    static std::vector<T> Add(std::vector<T> sequence, const std::vector<T>& values) {
        if (!values.empty()) sequence.insert(sequence.end(), values.begin(), values.end());
        return sequence;
    }

    // `sequence` without one occurrence per entry of `values`: each value removes the first equal
    // element still present, so a value listed twice removes two. Missing values are ignored.
    template <class T>
    static std::vector<T> Remove(const std::vector<T>& sequence, const std::vector<T>& values) {
        std::vector<T> rest(sequence);
        for (const T& value : values) {
            for (auto it = rest.begin(); it != rest.end(); ++it) {
                if (*it == value) {
                    rest.erase(it);
                    break;
                }
            }
        }
        return rest;
    }

    // The first element, in index order, that matches; the default value if none does.
    template <class T, class Predicate>
    static T Find(const std::vector<T>& sequence, Predicate&& match) {
        for (const T& element : sequence)
            if (match(element)) return element;
        return T{};
    }

    template <class T, class Predicate>
    static std::vector<T> FindAll(const std::vector<T>& sequence, Predicate&& match) {
        std::vector<T> found;
        for (const T& element : sequence)
            if (match(element)) found.push_back(element);
        return found;
    }

    template <class T, class Converter>
    static auto ConvertAll(const std::vector<T>& sequence, Converter&& convert)
        -> std::vector<std::decay_t<std::invoke_result_t<Converter&, const T&>>> {
        std::vector<std::decay_t<std::invoke_result_t<Converter&, const T&>>> converted;
        converted.reserve(sequence.size());
        for (const T& element : sequence) converted.push_back(convert(element));
        return converted;
    }

    // Calls `action` once per element, in index order.
    template <IndexableList L, class Action>
    static void ForEach(L& sequence, Action&& action) {
        for (std::size_t i = 0; i < sequence.size(); ++i) action(sequence[i]);
    }

    // Forward Fisher-Yates: for i = 0 .. count-2 swap element i with one drawn from [i, count).
    // The last position is never chosen as i; it only receives an element through a swap.
    template <IndexableList L>
    static void Shuffle(L& ts, Random& random) {
        const int count = static_cast<int>(ts.size());
        const int last = count - 1;
        if (last < 1) return;
        for (int i = 0; i < last; ++i) {
            const int r = random.range(i, count);
            using std::swap;
            swap(ts[static_cast<std::size_t>(i)], ts[static_cast<std::size_t>(r)]);
        }
    }

    // The default value when empty; the only element without drawing; otherwise a uniform pick.
    template <IndexableList L>
    static auto GetRadom(const L& ts, Random& random) -> std::remove_cvref_t<decltype(ts[0])> {
        using T = std::remove_cvref_t<decltype(ts[0])>;
        const int count = static_cast<int>(ts.size());
        if (count == 0) return T{};
        if (count == 1) return ts[0];
        return ts[static_cast<std::size_t>(random.range(0, count))];
    }

    // GetRadom on an array.
    template <class T>
    static T GetRandom(const std::vector<T>& ts, Random& random) {
        return GetRadom(ts, random);
    }
};

}  // namespace cc
