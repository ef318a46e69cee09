// An ordered set of replacements applied to one source text.
#pragma once

#include <map>
#include <string>

namespace qnd {

class TextSubstitution {
  public:
    std::u16string source;
    // Applied in ordinal key order; each replacement sees the result of the ones before it.
    std::map<std::u16string, std::u16string> replacements;

    std::u16string Apply();
    const std::u16string& LastResult() const { return result_; }

  private:
    std::u16string result_;
};

}  // namespace qnd
