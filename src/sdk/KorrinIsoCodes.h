#pragma once
// The two-letter ISO 639-1 language codes and ISO 3166-1 region codes the
// SDK accepts in a language code, kept here as sorted tables (taken from the
// iso-codes lists; a test compares them with the installed lists).

#include <string>
#include <vector>

namespace KorrinIsoCodes {

const std::vector<std::string>& languageCodes();
const std::vector<std::string>& regionCodes();
bool isLanguageCode(const std::string& code);
bool isRegionCode(const std::string& code);

} // namespace KorrinIsoCodes
