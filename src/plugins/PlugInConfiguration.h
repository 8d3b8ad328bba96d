#pragma once

#include "plugins/PlugInManager.h"

#include <string>
#include <vector>

namespace tarnwick {

// The four texts of an entry as the configuration dialog shows them.
struct TPlugInFields {
    std::string Name, Author, Note, Path;
};

// The rules of the "Configure PlugIn's" dialog on the plug-in list: one current entry whose
// fields are shown, committed before every change of the current entry.
class TPlugInConfiguration {
public:
    explicit TPlugInConfiguration(TPlugInManager& plugIns) : plugIns_(plugIns) {}

    const std::string& Current() const { return current_; }
    std::vector<std::string> Names() const;
    TPlugInFields FieldsOf(const std::string& name) const;
    bool IsPredefined(const std::string& name) const;

    // Stores the fields in the current entry. Returns "" on success (a rename makes the new
    // name current), else the message: "Please enter a name." or "PlugIn with same name already
    // exists.".
    std::string Commit(const TPlugInFields& fields);
    // Makes `name` the current entry ("" for none).
    void Select(const std::string& name) { current_ = name; }
    // Appends "new n" with the smallest free n and returns its name (commit first).
    std::string AddNew();
    // Deletes the current entry unless it is predefined; none is current afterwards.
    void DeleteCurrent();

private:
    TPlugInManager& plugIns_;
    std::string current_;
};

} // namespace tarnwick
