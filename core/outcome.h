// How whatever can fail says so, in every library below the windows: it returns an Outcome, the
// value or the reason there is none. The reason is one line of English for standard error or a
// test ("<what>: <why>"); what the player reads comes from the string table, chosen by the
// caller. Outcome<> is an action's: done, or the reason it was not. An outcome the player is told
// about but that is no fault (nothing stored when started from a CD) is a value, not a failure.
// No conversion to bool: "if (Save(...))" would read as success to one caller and as failure to
// the next; Ok() says which.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tovi {

struct Failure {
    std::string reason;
};

inline Failure Fail(std::string reason) {
    return {std::move(reason)};
}

template <class T = void>
class [[nodiscard]] Outcome {
public:
    Outcome(T value) : held_(std::in_place_index<0>, std::move(value)) {}
    Outcome(Failure failure) : held_(std::in_place_index<1>, std::move(failure)) {}

    bool Ok() const { return held_.index() == 0; }
    // Only on success.
    T& operator*() & { return std::get<0>(held_); }
    const T& operator*() const& { return std::get<0>(held_); }
    T&& operator*() && { return std::get<0>(std::move(held_)); }
    T* operator->() { return &std::get<0>(held_); }
    const T* operator->() const { return &std::get<0>(held_); }
    T ValueOr(T otherwise) const& { return Ok() ? std::get<0>(held_) : std::move(otherwise); }
    T ValueOr(T otherwise) && {
        return Ok() ? std::get<0>(std::move(held_)) : std::move(otherwise);
    }
    // Only on failure.
    const std::string& Reason() const { return std::get<1>(held_).reason; }

private:
    std::variant<T, Failure> held_;
};

template <>
class [[nodiscard]] Outcome<void> {
public:
    Outcome() = default;
    Outcome(Failure failure) : reason_(std::move(failure.reason)) {}

    bool Ok() const { return !reason_; }
    const std::string& Reason() const { return *reason_; }

private:
    std::optional<std::string> reason_;
};

}  // namespace tovi
