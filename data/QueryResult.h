#pragma once
#include <optional>
#include <utility>
#include <vector>

namespace qm {

// What one lookup in the content database gave: a record, no such record, or nothing because
// the query itself failed (a damaged or closed database). Only the first two are answers; a
// caller must not decide anything lasting on a failure.
template <typename T>
class Lookup {
public:
    static Lookup Found(T record) { return Lookup(std::move(record), 0); }
    static Lookup NoRow() { return Lookup(std::nullopt, 0); }
    // sqliteCode: the SQLite (extended) result code of the failure.
    static Lookup Failed(int sqliteCode) { return Lookup(std::nullopt, sqliteCode == 0 ? -1 : sqliteCode); }

    explicit operator bool() const { return record_.has_value(); }
    const T& operator*() const { return *record_; }
    T& operator*() { return *record_; }
    const T* operator->() const { return &*record_; }
    T* operator->() { return &*record_; }
    const std::optional<T>& record() const { return record_; }

    bool failed() const { return code_ != 0; }
    int errorCode() const { return code_; }

private:
    Lookup(std::optional<T> record, int code) : record_(std::move(record)), code_(code) {}
    std::optional<T> record_;
    int code_;
};

// The rows of a listing query; when failed() they are whatever was read before the failure.
template <typename T>
class Rows {
public:
    Rows() = default;
    Rows(std::vector<T> rows, int sqliteCode) : rows_(std::move(rows)), code_(sqliteCode) {}

    const std::vector<T>& rows() const { return rows_; }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }
    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const T& operator[](size_t i) const { return rows_[i]; }
    const T& front() const { return rows_.front(); }

    bool failed() const { return code_ != 0; }
    int errorCode() const { return code_; }

private:
    std::vector<T> rows_;
    int code_ = 0;
};

}  // namespace qm
