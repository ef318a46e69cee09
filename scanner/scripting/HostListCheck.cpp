/*
 * Asks the host whether a list holds a value by evaluating a script expression, with the list name
 * escaped into its text and the value passed as a named parameter, which needs no escaping.
 */
#include "scanner/scripting/HostListCheck.h"

#include <exception>

#include "framework/host/EmbeddedScript.h"
#include "framework/host/ScriptStringEscape.h"
#include "framework/util/StringFormat.h"

namespace qnd {

std::optional<bool> IsInHostList(const std::u16string& listName, const char16_t* variable,
                                 const std::u16string& value) {
    std::u16string escapedName;
    if (!EscapeScriptStringInExpression(listName, escapedName)) {
        return std::nullopt;
    }
    std::u16string expression;
    FormatStringW(expression, u"{{Data.GetList(\"%s\").Contains(%s)}}", escapedName.c_str(),
                  variable);
    Value argument = Value::String(value);
    // Must be the same name the expression uses, or the script would not find the value.
    argument.SetName(variable);
    EventCallRecord call;
    call.parameters.Append(argument);
    try {
        Value result;
        if (!ResolveEmbeddedScriptAsType(expression, call, ValueType::kBool, result)) {
            return std::nullopt;
        }
        return result.AsBool();
    } catch (const std::exception&) {
        // A failure gives no answer instead of false, so callers can tell it from "not in the
        // list".
        return std::nullopt;
    }
}

}  // namespace qnd
