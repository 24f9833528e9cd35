#pragma once
#include <any>
#include <string>

#include "framework/Controller.h"

namespace qm::samples {

// A demonstration screen: logs each lifecycle call as "<name> OnActive" and so on.
class DemoController : public Controller {
  public:
    void OnActive(const std::any& data) override;
    void OnShown() override;
    void OnHidden() override;
    void OnReFocus() override;

    // The text a data object carries ("" when it carries none).
    static std::string DataText(const std::any& data);

  protected:
    // What the log lines start with; the scene name unless a screen says otherwise.
    virtual std::string LogName() const { return SceneName(); }
};

}  // namespace qm::samples
