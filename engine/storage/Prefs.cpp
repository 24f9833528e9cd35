#include "engine/storage/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Writes all of data to fd, retrying short writes and interrupted calls.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now so that the caller sees the error.
    bool Close() {
        int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

Prefs::Prefs(std::string filePath) : path_(std::move(filePath)) { Load(); }

void Prefs::SetString(const std::string& key, const std::string& value) { values_[key] = value; }
void Prefs::SetInt(const std::string& key, int value) { values_[key] = value; }
void Prefs::SetFloat(const std::string& key, float value) { values_[key] = value; }

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

bool Prefs::Save() {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : values_) {
        if (auto* s = std::get_if<std::string>(&value))
            doc[key] = {{"type", "string"}, {"value", *s}};
        else if (auto* i = std::get_if<int>(&value))
            doc[key] = {{"type", "int"}, {"value", *i}};
        else
            doc[key] = {{"type", "float"}, {"value", std::get<float>(value)}};
    }
    // Invalid UTF-8 in a string is replaced rather than failing the whole save.
    std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    fs::path target(path_);
    fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string temp = path_ + ".tmp";
    {
        FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.get() < 0) {
            Log::Error("prefs: cannot write {}: {}", temp, std::strerror(errno));
            return false;
        }
        if (!WriteAll(fd.get(), text) || ::fsync(fd.get()) != 0 || !fd.Close()) {
            Log::Error("prefs: cannot write {}: {}", temp, std::strerror(errno));
            ::unlink(temp.c_str());
            return false;
        }
    }
    if (::rename(temp.c_str(), path_.c_str()) != 0) {
        Log::Error("prefs: cannot replace {}: {}", path_, std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is durable only once the folder entry is on disk.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return true;
}

void Prefs::Load() {
    values_.clear();
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        Log::Error("prefs: cannot read {}", path_);
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    in.close();

    nlohmann::json doc = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        KeepDamagedFile(doc.is_discarded() ? "not valid JSON" : "not a JSON object");
        return;
    }
    std::map<std::string, Value> loaded;
    for (auto& [key, entry] : doc.items()) {
        const nlohmann::json* type = entry.is_object() && entry.contains("type") ? &entry["type"] : nullptr;
        const nlohmann::json* value = entry.is_object() && entry.contains("value") ? &entry["value"] : nullptr;
        bool ok = type && value && type->is_string();
        if (ok && *type == "string" && value->is_string())
            loaded[key] = value->get<std::string>();
        else if (ok && *type == "int" && value->is_number_integer())
            loaded[key] = value->get<int>();
        else if (ok && *type == "float" && value->is_number())
            loaded[key] = value->get<float>();
        else {
            KeepDamagedFile(fmt::format("bad entry \"{}\"", key));
            return;
        }
    }
    values_ = std::move(loaded);
}

void Prefs::KeepDamagedFile(const std::string& reason) {
    std::string aside = path_ + ".damaged-" + Timestamp();
    for (int n = 1; fs::exists(aside); ++n) aside = path_ + ".damaged-" + Timestamp() + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec)
        Log::Error("prefs: {} is damaged ({}) and could not be moved aside: {}; starting empty", path_, reason,
                   ec.message());
    else
        Log::Error("prefs: {} is damaged ({}); kept as {}; starting empty", path_, reason, aside);
}

}  // namespace engine
