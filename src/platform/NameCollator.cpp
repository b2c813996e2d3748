#include "NameCollator.h"

#include <langinfo.h>
#include <unicode/coll.h>
#include <unicode/locid.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace {

// The ICU locale for a C library or ICU locale name: "en_US.UTF-8@euro" is read as "en_US";
// "C" and "POSIX" have no language and take the root order.
icu::Locale CollationLocale(const char* locale) {
    const char* current = *locale != '\0' ? locale : nl_langinfo(_NL_LOCALE_NAME(LC_COLLATE));
    std::string name = current != nullptr ? current : "";
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return icu::Locale::getRoot();
    return icu::Locale(name.c_str());
}

}  // namespace

NameCollator::NameCollator(const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    collator_.reset(icu::Collator::createInstance(CollationLocale(locale), status));
    if (U_FAILURE(status)) throw std::runtime_error("no collator for the locale");
    // Secondary strength tells accents apart but not case.
    collator_->setStrength(icu::Collator::SECONDARY);
}

NameCollator::NameCollator(std::unique_ptr<icu::Collator> collator)
    : collator_(std::move(collator)) {}

NameCollator::~NameCollator() = default;

std::unique_ptr<NameCollator> NameCollator::Clone() const {
    std::unique_ptr<icu::Collator> copy(collator_->clone());
    if (!copy) throw std::runtime_error("no copy of the collator");
    return std::unique_ptr<NameCollator>(new NameCollator(std::move(copy)));
}

bool NameCollator::SameOrder(const NameCollator& other) const {
    return *collator_ == *other.collator_;
}

int NameCollator::Compare(std::string_view a, std::string_view b) const {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult order =
        collator_->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                               icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_SUCCESS(status) && order != UCOL_EQUAL) return order;
    return a.compare(b);
}
