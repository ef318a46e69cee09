/*
 * Turns a configuration text into a value by one of two routes. Text without an expression is
 * converted directly, while text with one is translated into a single script expression and handed
 * to an evaluator together with a request that holds the call's parameters and receives the
 * result. The Resolve functions supply an evaluator that evaluates the expression anew on each
 * call; the Run functions supply one that keeps a compiled runtime in the caller's variable. The
 * string variants ask for the string type and copy the text out of the resulting value.
 */
#include "framework/host/EmbeddedScript.h"

#include <functional>

#include "framework/host/EmbeddedScriptTranslation.h"
#include "framework/host/SchemaEvaluationRequest.h"
#include "framework/host/SchemaException.h"

namespace qnd {
namespace {

// A text without expressions as a value of the type; the host converts it unless a string is
// asked for.
void ResolvePlainText(std::u16string_view text, uint32_t type, Value& result) {
    // A string request needs no conversion by the host, so this route does not call the schema.
    if (type == ValueType::kString) {
        result.SetString(text);
        return;
    }
    const Value plain = Value::String(text);
    const Value* const converted = Schema::ConvertValue(&plain, type);
    // A null pointer is the host's refusal to convert, for example when the text does not fit the
    // type. No message comes with it, so the exception carries an empty text.
    if (converted == nullptr) {
        throw CSchemaException(u"");
    }
    result = *converted;
}

using Evaluator = std::function<uint32_t(const std::u16string&, SchemaEvaluationRequest&)>;

// Translates the text; an expression goes to the host with a fresh request, a plain text is
// converted.
bool ResolveText(std::u16string_view text, const EventCallRecord& call, uint32_t type,
                 Value& result, const Evaluator& evaluate) {
    std::u16string expression;
    // The translation decides the route: false means that the text holds no opening braces, and
    // then the evaluator is not called at all.
    if (!TranslateEmbeddedScript(text, expression)) {
        ResolvePlainText(text, type, result);
        return true;
    }
    SchemaEvaluationRequest request(call.parameters, type);
    // The request carries data both ways: parameters and type go in, and either the error text or
    // the result comes out. The result is copied only after the status is checked, so a failed
    // evaluation leaves the caller's value as it was.
    if (evaluate(expression, request) == Schema::kStatusFailure) {
        throw CSchemaException(request.error.Str());
    }
    result = request.result;
    return true;
}

// The runtime created and the script compiled on first use.
void PrepareRuntime(const std::u16string& expression, SchemaRuntime& runtime) {
    // An existing runtime is used as it is, and the expression passed in is then ignored. A caller
    // therefore needs a separate runtime variable for each script text.
    if (runtime != nullptr) {
        return;
    }
    runtime = Schema::CreateRuntime();
    if (runtime == nullptr) {
        throw CSchemaException(u"Script runtime creation failed");
    }
    TextObject error;
    if (!Schema::Compile(runtime, expression.c_str(), &error)) {
        throw CSchemaException(error.Str());
    }
}

// The output string is written only when a result was set. An exception from the evaluation passes
// by before this point, so it leaves the string unchanged too.
bool ResultAsString(bool resolved, const Value& result, std::u16string& out) {
    if (resolved) {
        out.assign(result.AsString());
    }
    return resolved;
}

}  // namespace

bool ResolveEmbeddedScriptAsType(std::u16string_view text, const EventCallRecord& call,
                                 uint32_t type, Value& result) {
    return ResolveText(text, call, type, result,
                       [](const std::u16string& expression, SchemaEvaluationRequest& request) {
                           return Schema::Evaluate(expression.c_str(), &request);
                       });
}

bool ResolveEmbeddedScriptAsString(std::u16string_view text, const EventCallRecord& call,
                                   std::u16string& out) {
    Value result;
    return ResultAsString(ResolveEmbeddedScriptAsType(text, call, ValueType::kString, result),
                          result, out);
}

bool RunEmbeddedScriptAsType(std::u16string_view text, const EventCallRecord& call, uint32_t type,
                             Value& result, SchemaRuntime& runtime) {
    // The runtime is captured by reference so that the handle created on the first evaluation ends
    // up in the caller's variable and later calls find it. A plain text does not reach this
    // evaluator and creates no runtime.
    return ResolveText(
        text, call, type, result,
        [&runtime](const std::u16string& expression, SchemaEvaluationRequest& request) {
            PrepareRuntime(expression, runtime);
            return Schema::Run(runtime, &request);
        });
}

bool RunEmbeddedScriptAsString(std::u16string_view text, const EventCallRecord& call,
                               std::u16string& out, SchemaRuntime& runtime) {
    Value result;
    return ResultAsString(RunEmbeddedScriptAsType(text, call, ValueType::kString, result, runtime),
                          result, out);
}

}  // namespace qnd
