#pragma once
#include <functional>
#include <string>

#include "sdk/WorkerThread.h"

namespace qm::sdk {

// Stand-in for the installations SDK: one random id per data folder, kept in the file
// "installation_id" there, answered on the worker thread.
class InstallationsService {
  public:
    InstallationsService();
    void GetIdAsync(std::function<void(const std::string& id)> done);

    // The id stored in folder, made (and stored) when missing or unreadable.
    static std::string LoadOrCreateId(const std::string& folder);

  private:
    WorkerThread worker_;
};

}  // namespace qm::sdk
