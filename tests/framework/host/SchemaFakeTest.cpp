/*
 * Tests the schema fake itself by driving it through the Schema forwarders, so that other tests
 * can rely on how it answers. SetUp binds the fake's table and gives it one data list; the tests
 * then look up and define classes, evaluate expressions over that list, convert values and run
 * compiled scripts. Evaluations travel in a request that carries the arguments and wanted type in,
 * and the result or error text out. A return of 2 marks a failed evaluation, which is why the
 * tests compare with 2 and do not expect one particular success value.
 */
#include "outside/host/SchemaFake.h"

#include <gtest/gtest.h>

#include "framework/host/Schema.h"
#include "outside/host/FakeHost.h"
#include "outside/host/OfferedInterfaceRecord.h"
#include "platform/TextConversion.h"

namespace qnd {
namespace {

class SchemaFakeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Schema::Bind(OfferedInterfaceRecord::For(schema).Data());
        schema.SetDataList(u"NoScanSites", {u"example.com", u"intranet"});
    }

    // Evaluates with one string variable.
    uint32_t Evaluate(const char16_t* expression, const char16_t* variable, const char16_t* text,
                      uint32_t type, SchemaEvaluationRequest& request) {
        Value argument = Value::String(text);
        argument.SetName(variable);
        ValueList arguments;
        arguments.Append(argument);
        // Assigning a whole new request clears the result and error of the previous evaluation, so
        // a test can reuse one request for several calls without reading a stale answer.
        request = SchemaEvaluationRequest(arguments, type);
        return Schema::Evaluate(expression, &request);
    }

    // The host is declared first, so it exists before the schema fake is built and outlives it.
    FakeHost host;
    SchemaFake schema;
};

// The list test is wrapped in empty string literals joined by plus signs, yet with kBool as the
// wanted type the result still comes back as a Bool.
constexpr const char16_t* kSiteTest = u"\"\"+Data.GetList(\"NoScanSites\").Contains(Site)+\"\"";

TEST_F(SchemaFakeTest, HostClassesAndDefinedClassesHaveTypeIds) {
    const uint32_t session = Schema::GetTypeId(u"Halvorn.Class.HTTPSession");
    EXPECT_NE(session, ValueType::kEmpty);
    EXPECT_NE(Schema::GetTypeId(u"Halvorn.Class.UDBUser"), session);
    // An unknown name gives kEmpty as its type id, so the checks above against kEmpty show that
    // the host classes were really found.
    EXPECT_EQ(Schema::GetTypeId(u"Halvorn.Class.Unknown"), ValueType::kEmpty);
    EXPECT_EQ(SchemaFake::RecordOf(Schema::GetClass(session)).name, u"Halvorn.Class.HTTPSession");
    EXPECT_EQ(Schema::GetClass(0x12345678), nullptr);

    const SchemaProvider provider = Schema::RegisterProvider(u"Quendal AV for Halvorn");
    const SchemaClass defined = Schema::DefineClass(
        provider, {u"Quendal.Class.ScanResult", 19, 20, nullptr}, ValueType::kEmpty, 0);
    // Goes from name to type id to class and must end at the handle DefineClass returned.
    EXPECT_EQ(Schema::GetClass(Schema::GetTypeId(u"Quendal.Class.ScanResult")), defined);
    // The 16 is the field offset that is read back from the recorded member below; the accessor is
    // null, so the member is described by its offset.
    Schema::AddMember(provider, defined, {u"Action", 27, 28, nullptr}, kMemberAccessReadWrite,
                      ValueType::kRefInt32, 0, nullptr, 16, u"");
    ASSERT_EQ(schema.Members().size(), 1u);
    EXPECT_EQ(schema.Members()[0].cls, defined);
    EXPECT_EQ(schema.Members()[0].fieldOffset, 16);
    EXPECT_EQ(schema.Providers(), std::vector<std::u16string>{u"Quendal AV for Halvorn"});
    EXPECT_EQ(host.Log().Count("Schema::AddMember"), 1u);
}

TEST_F(SchemaFakeTest, EvaluatesListMembership) {
    SchemaEvaluationRequest request;
    // "Intranet" is found although the list holds "intranet", so membership ignores case.
    EXPECT_NE(Evaluate(kSiteTest, u"Site", u"Intranet", ValueType::kBool, request), 2u);
    EXPECT_EQ(request.result, Value::Bool(true));
    EXPECT_NE(Evaluate(kSiteTest, u"Site", u"other.org", ValueType::kBool, request), 2u);
    EXPECT_EQ(request.result, Value::Bool(false));
    // The same test without the literals, asked for as a string: the answer arrives as the text
    // "true" and not as a Bool.
    EXPECT_NE(Evaluate(u"Data.GetList(\"NoScanSites\").Contains(Site)", u"Site", u"intranet",
                       ValueType::kString, request),
              2u);
    EXPECT_EQ(request.result.AsString(), u"true");
}

TEST_F(SchemaFakeTest, OnlyTheListTestStandingAloneOrBetweenEmptyLiteralsIsEvaluated) {
    struct Case {
        const char16_t* expression;
        bool evaluated;
    };
    // Blanks and tabs are accepted around the plus signs, but not before the closing bracket of
    // GetList. A literal next to the list test needs a plus and must be empty, Contains takes a
    // bare variable name, and the last row breaks off inside a string.
    const Case cases[] = {
        {u" \"\" +\tData.GetList(\"NoScanSites\").Contains(Site) + \"\" ", true},
        {u"Data.GetList(\"NoScanSites\").Contains(Site)+\"\"", true},
        {u"Data.GetList(\"NoScanSites\").Contains(Site) + \"x\"", false},
        {u"\"\" Data.GetList(\"NoScanSites\").Contains(Site)", false},
        {u"Data.GetList(\"NoScanSites\" ).Contains(Site)", false},
        {u"Data.GetList(\"NoScanSites\").Contains()", false},
        {u"Data.GetList(\"NoScanSites\").Contains(Site-1)", false},
        {u"Data.GetList(\"NoScanSites", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.expression));
        SchemaEvaluationRequest request;
        EXPECT_EQ(Evaluate(c.expression, u"Site", u"intranet", ValueType::kBool, request) != 2u,
                  c.evaluated);
        // The result is compared for accepted expressions alone, as a refused one has no answer to
        // check.
        if (c.evaluated) {
            EXPECT_EQ(request.result, Value::Bool(true));
        }
    }
}

TEST_F(SchemaFakeTest, FailedEvaluationsCarryTheHostsMessage) {
    SchemaEvaluationRequest request;
    // The expression reads Site but the variable passed is called CType, so the message names the
    // variable that was looked for, not the one supplied.
    EXPECT_EQ(Evaluate(kSiteTest, u"CType", u"a", ValueType::kBool, request), 2u);
    EXPECT_EQ(request.error.View(), u"no variable Site");
    EXPECT_EQ(Evaluate(u"1 +", u"Site", u"a", ValueType::kBool, request), 2u);
    // From here on the fake fails even an expression it can evaluate, and carries the text given
    // here in the request.
    schema.FailEvaluations(u"script error");
    EXPECT_EQ(Evaluate(kSiteTest, u"Site", u"intranet", ValueType::kBool, request), 2u);
    EXPECT_EQ(request.error.View(), u"script error");
}

TEST_F(SchemaFakeTest, ConvertsValues) {
    const Value text = Value::String(u"true");
    const Value* converted = Schema::ConvertValue(&text, ValueType::kBool);
    // ConvertValue returns a pointer, so the test stops here on null instead of dereferencing it.
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(*converted, Value::Bool(true));
    const Value number = Value::String(u"2.5");
    EXPECT_EQ(*Schema::ConvertValue(&number, ValueType::kDouble), Value::Double(2.5));
    // The text form shows the second argument, 77, and nothing of the first.
    EXPECT_EQ(Value::Word(0x1234, 77).ToString(), u"77");
}

TEST_F(SchemaFakeTest, CompiledScriptsRun) {
    const SchemaRuntime runtime = Schema::CreateRuntime();
    ASSERT_NE(runtime, nullptr);
    TextObject error;
    // A script that does not compile returns false and fills the error; the same runtime then goes
    // on to compile a good one.
    EXPECT_FALSE(Schema::Compile(runtime, u"nonsense", &error));
    EXPECT_FALSE(error.Empty());
    EXPECT_TRUE(Schema::Compile(runtime, kSiteTest, &error));
    Value site = Value::String(u"example.com");
    site.SetName(u"Site");
    ValueList arguments;
    arguments.Append(site);
    SchemaEvaluationRequest request(arguments, ValueType::kBool);
    EXPECT_NE(Schema::Run(runtime, &request), 2u);
    EXPECT_EQ(request.result, Value::Bool(true));
    // Left to the end, since a runtime is still needed for the steps above.
    schema.FailRuntimeCreation();
    EXPECT_EQ(Schema::CreateRuntime(), nullptr);
}

}  // namespace
}  // namespace qnd
