/*
 * Checks how texts with embedded "{{...}}" scripts are turned into values or strings through the
 * host's schema interface, here a fake whose calls are logged. The Resolve functions evaluate a
 * script in one step, while the Run functions create a runtime, compile into it and hand it back
 * for later calls. Texts without a script skip evaluation. Failures surface as exceptions carrying
 * the host's message, and the call log shows which host entries were used.
 */
#include "framework/host/EmbeddedScript.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/host/RecordLayout.h"
#include "framework/host/Schema.h"
#include "framework/host/SchemaException.h"
#include "outside/host/FakeHost.h"
#include "outside/host/OfferedInterfaceRecord.h"
#include "outside/host/SchemaFake.h"

namespace qnd {
namespace {

constexpr const char16_t* kSiteTest = u"{{Data.GetList(\"NoScanSites\").Contains(Site)}}";

// Builds a call with one string argument. The name is what a script uses to refer to it, so it
// must match the identifier in the expression, such as Site in kSiteTest.
EventCallRecord CallWith(const char16_t* name, const char16_t* text) {
    Value argument = Value::String(text);
    argument.SetName(name);
    EventCallRecord call;
    call.parameters.Append(argument);
    return call;
}

// The host's message of the exception the call raises.
template <class Call>
std::u16string HostMessageOf(Call call) {
    try {
        call();
    } catch (const CSchemaException& error) {
        return error.Message();
    }
    // ADD_FAILURE does not leave the function, so something must still be returned. The
    // placeholder differs from the empty message that MissingSchemaRaisesWithAnEmptyMessage
    // expects, so a missing exception cannot pass as one.
    ADD_FAILURE() << "no CSchemaException";
    return u"(none)";
}

class EmbeddedScriptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Schema::Bind(OfferedInterfaceRecord::For(schema).Data());
        schema.SetDataList(u"NoScanSites", {u"example.com", u"intranet"});
    }
    // The binding is not owned by the fixture, so it is cleared here, before the fake behind it is
    // destroyed along with the fixture's members.
    void TearDown() override { Schema::Bind(nullptr); }

    size_t Calls(const char* entry) { return host.Log().Count(entry); }

    // Declared before the schema fake, so it is constructed first and destroyed last. The schema
    // calls are counted in its log.
    FakeHost host;
    SchemaFake schema;
};

TEST(EventCallRecord, ParametersSitWhereTheHostReadsThem) {
    constexpr size_t P = sizeof(void*);
    const EventCallRecord call = CallWith(u"Site", u"x");
    // With 4-byte pointers the formula also gives 128: 5 * 16 + 2 * 16 + 16. With 8-byte pointers
    // it gives 5 * 20 + 2 * 28 + 16 = 172.
    EXPECT_EQ(sizeof(EventCallRecord), P == 4 ? 128u : 5 * (12 + P) + 2 * (4 + 3 * P) + 16);
    // The argument list follows two text objects, so it starts at 32 or 40. Its first pointer is 4
    // bytes further on, at 36 or 44; 44 is no multiple of 8, so the fields are packed rather than
    // naturally aligned.
    const size_t parameters = 2 * (12 + P);
    EXPECT_EQ(LoadField<const Value*>(&call, parameters + 4), call.parameters.begin());
    EXPECT_EQ(LoadField<const Value*>(&call, parameters + 4 + P), call.parameters.end());
}

TEST_F(EmbeddedScriptTest, ResolvesListMembershipWithTheCallsNamedValues) {
    struct SiteCase {
        const char16_t* site;
        bool listed;
    };
    // "Intranet" is found although the list holds "intranet", so this lookup ignores case.
    for (const SiteCase test : {SiteCase{u"Intranet", true}, SiteCase{u"other.org", false}}) {
        Value result;
        EXPECT_TRUE(ResolveEmbeddedScriptAsType(kSiteTest, CallWith(u"Site", test.site),
                                                ValueType::kBool, result));
        EXPECT_EQ(result, Value::Bool(test.listed)) << static_cast<int>(test.listed);
    }
    // The host receives the translated expression, not the template: the braces are gone and the
    // empty literals around them remain as quoted strings.
    const std::vector<std::u16string> expression = {
        u"\"\" + Data.GetList(\"NoScanSites\").Contains(Site) + \"\""};
    EXPECT_EQ(host.Log().Calls().back().texts, expression);

    std::u16string text;
    EXPECT_TRUE(ResolveEmbeddedScriptAsString(u"{{Data.GetList(\"NoScanSites\").Contains(CType)}}",
                                              CallWith(u"CType", u"example.com"), text));
    EXPECT_EQ(text, u"true");
}

TEST_F(EmbeddedScriptTest, PlainTextsAreTheirOwnResult) {
    Value result;
    EXPECT_TRUE(ResolveEmbeddedScriptAsType(u"true", EventCallRecord(), ValueType::kBool, result));
    EXPECT_EQ(result, Value::Bool(true));
    // Turning plain text into a typed value still needs one host conversion. The string variants
    // below need none, so the count stays at 1.
    EXPECT_EQ(Calls("Schema::ConvertValue"), 1u);

    std::u16string text;
    EXPECT_TRUE(ResolveEmbeddedScriptAsString(u"as }} is", EventCallRecord(), text));
    EXPECT_EQ(text, u"as }} is");
    SchemaRuntime runtime = nullptr;
    EXPECT_TRUE(RunEmbeddedScriptAsString(u"12", EventCallRecord(), text, runtime));
    EXPECT_EQ(text, u"12");
    EXPECT_EQ(runtime, nullptr);
    EXPECT_EQ(Calls("Schema::ConvertValue"), 1u);
    EXPECT_EQ(Calls("Schema::Evaluate") + Calls("Schema::CreateRuntime"), 0u);
}

TEST_F(EmbeddedScriptTest, PlainTextIntoAValueOfAnotherTypeRaises) {
    // The output already holds a double. Asking for a string then raises instead of replacing it;
    // the other tests pass an empty value.
    Value result = Value::Double(1);
    EXPECT_THROW(ResolveEmbeddedScriptAsType(u"x", EventCallRecord(), ValueType::kString, result),
                 std::runtime_error);
}

TEST_F(EmbeddedScriptTest, HostFailuresRaiseWithTheHostsMessage) {
    const EventCallRecord call = CallWith(u"Site", u"intranet");
    Value result;
    EXPECT_EQ(HostMessageOf([&] {
                  ResolveEmbeddedScriptAsType(u"{{Data.GetList(\"Missing\").Contains(Site)}}", call,
                                              ValueType::kBool, result);
              }),
              u"no data list Missing");
    // The translation does not reject the unterminated script. It closes it with a final quote,
    // and the host then refuses the resulting expression.
    EXPECT_EQ(HostMessageOf([&] {
                  ResolveEmbeddedScriptAsType(u"a{{Data.GetList(", call, ValueType::kBool, result);
              }),
              u"cannot evaluate \"a\" + Data.GetList(\"");
    schema.FailEvaluations(u"script error");
    SchemaRuntime runtime = nullptr;
    std::u16string text;
    EXPECT_EQ(HostMessageOf([&] { RunEmbeddedScriptAsString(kSiteTest, call, text, runtime); }),
              u"script error");
    EXPECT_TRUE(result.IsEmpty());
}

TEST_F(EmbeddedScriptTest, MissingSchemaRaisesWithAnEmptyMessage) {
    Schema::Bind(nullptr);
    const EventCallRecord call = CallWith(u"Site", u"intranet");
    Value result;
    EXPECT_EQ(HostMessageOf(
                  [&] { ResolveEmbeddedScriptAsType(kSiteTest, call, ValueType::kBool, result); }),
              u"");
    // Plain text fails as well, since making a bool of it goes through the host's conversion.
    EXPECT_EQ(HostMessageOf(
                  [&] { ResolveEmbeddedScriptAsType(u"true", call, ValueType::kBool, result); }),
              u"");
    // The Run variant reports its own fixed text, because without a schema there is no host
    // message to pass on.
    SchemaRuntime runtime = nullptr;
    EXPECT_EQ(HostMessageOf([&] {
                  RunEmbeddedScriptAsType(kSiteTest, call, ValueType::kBool, result, runtime);
              }),
              u"Script runtime creation failed");
    EXPECT_TRUE(result.IsEmpty());
}

TEST_F(EmbeddedScriptTest, RunCompilesOnceAndKeepsTheRuntime) {
    SchemaRuntime runtime = nullptr;
    Value result;
    EXPECT_TRUE(RunEmbeddedScriptAsType(kSiteTest, CallWith(u"Site", u"intranet"), ValueType::kBool,
                                        result, runtime));
    EXPECT_EQ(result, Value::Bool(true));
    ASSERT_NE(runtime, nullptr);
    const SchemaRuntime created = runtime;

    // A later text is not compiled: the runtime runs the script it was created with.
    EXPECT_TRUE(RunEmbeddedScriptAsType(u"{{other}}", CallWith(u"Site", u"elsewhere"),
                                        ValueType::kBool, result, runtime));
    EXPECT_EQ(result, Value::Bool(false));
    EXPECT_EQ(runtime, created);
    EXPECT_EQ(Calls("Schema::CreateRuntime"), 1u);
    EXPECT_EQ(Calls("Schema::Compile"), 1u);
    EXPECT_EQ(Calls("Schema::Run"), 2u);
}

TEST_F(EmbeddedScriptTest, RuntimeCreationAndCompileFailuresRaise) {
    Value result;
    SchemaRuntime runtime = nullptr;
    EXPECT_EQ(HostMessageOf([&] {
                  RunEmbeddedScriptAsType(u"{{1 +}}", EventCallRecord(), ValueType::kBool, result,
                                          runtime);
              }),
              u"cannot compile \"\" + 1 + + \"\"");
    EXPECT_EQ(Calls("Schema::Run"), 0u);

    schema.FailRuntimeCreation();
    // Creation is attempted only for a null handle; one that is already set would be run as it
    // stands.
    runtime = nullptr;
    EXPECT_EQ(HostMessageOf([&] {
                  RunEmbeddedScriptAsType(kSiteTest, EventCallRecord(), ValueType::kBool, result,
                                          runtime);
              }),
              u"Script runtime creation failed");
    EXPECT_EQ(runtime, nullptr);
    // The count is still the 1 from the first half: creation comes before compilation, and its
    // failure stops the call there.
    EXPECT_EQ(Calls("Schema::Compile"), 1u);
}

}  // namespace
}  // namespace qnd
