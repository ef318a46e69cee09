// The names by which the scanning component and its console are known to the host.
#pragma once

namespace qnd {

inline constexpr char16_t kEngineComponentId[] = u"{3883a44f-8b0c-494e-98c1-fde6902556c6}";
inline constexpr char16_t kConsoleComponentId[] = u"{300ef82b-76de-4047-90c0-c70b95a4af6a}";
inline constexpr char16_t kEngineDisplayName[] = u"Quendal AV engine for Halvorn";
inline constexpr char16_t kProductName[] = u"Quendal AntiVirus for Halvorn";

}  // namespace qnd
