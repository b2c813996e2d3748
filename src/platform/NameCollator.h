// Locale-aware comparison of names without regard to case, for sorted lists. Two different
// names that the locale finds equal are ordered by their bytes, so only identical names tie.
#pragma once

#include <unicode/uversion.h>

#include <memory>
#include <string_view>

// ICU's namespace is versioned ("icu" is an alias), so the forward declaration uses its macros.
U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

class NameCollator {
  public:
    // `locale` is an ICU locale name such as "en_US"; empty takes the C library's collation locale.
    explicit NameCollator(const char* locale = "");
    ~NameCollator();
    NameCollator(const NameCollator&) = delete;
    NameCollator& operator=(const NameCollator&) = delete;

    // The same order for another thread: one collator is never shared by two threads.
    std::unique_ptr<NameCollator> Clone() const;

    // True when the two order every pair of names alike.
    bool SameOrder(const NameCollator& other) const;

    // Negative, zero (identical names only) or positive.
    int Compare(std::string_view a, std::string_view b) const;

  private:
    explicit NameCollator(std::unique_ptr<icu::Collator> collator);

    std::unique_ptr<icu::Collator> collator_;
};
