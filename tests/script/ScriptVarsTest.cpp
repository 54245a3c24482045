// String and integer variables, numbered variables, #$, #ALIAS, @name@ expansion,
// and the engine's limits (dead numbered slots, division by zero, expansion bound).
#include <gtest/gtest.h>

#include "ScriptTestHelpers.h"

using namespace scripttest;

// Runs `setup` (script text, all inline) and then expands `text` in the same engine.
struct ExpandCase {
    // Suffix of the generated test name, returned by the lambda that closes the instantiation, so
    // each name must be unique and made only of letters, digits and underscores.
    const char* name;
    std::string setup;
    std::string text;
    // What ExpandVariables must leave in the text, which it rewrites in place.
    std::string expanded;
};

class ExpandTable : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandTable, Expands)
{
    VarCells vars;
    // Numbered cells are read through the table: 77 makes both "@5@" and "@005@" expand, while the
    // negative value in slot 6 checks that "@6@" is left as written.
    vars[5] = 77;
    vars[6] = -4;
    CScriptEngine e;
    LoadPlain(e, "%%\n" + GetParam().setup);
    // The table goes in before Trace, so the numbered reads and writes that the setup makes reach
    // vars.
    e.SetVariableTable(&vars.table);
    // Trace steps until code 8, so every setup assignment has run before the text is expanded.
    Trace(e);
    std::string t = GetParam().text;
    e.ExpandVariables(t);
    EXPECT_EQ(t, GetParam().expanded);
}

// Worked case for "closing_pairs_on": "@x@" is unset, so its first "@" stays and "@ b@" is read as
// a reference to the variable " b", which gives "@x" followed by "Q". In the two "dbcs_trail_at"
// cases a "@" right after the byte 0x81 never opens a reference, so only a following "@" can.
INSTANTIATE_TEST_SUITE_P(
    Part24, ExpandTable,
    ::testing::Values(
        ExpandCase{"named_int", "#$gold=150", "Gold: @gold@", "Gold: 150"},
        ExpandCase{"zero_stays", "#$gold=0", "@gold@", "@gold@"},
        ExpandCase{"negative_stays", "#$gold=-3", "@gold@!", "@gold@!"},
        ExpandCase{"string_before_int", "@name=Arn\n#$name=3", "@name@", "Arn"},
        ExpandCase{"empty_string_falls_to_int", "@name=\n#$name=3", "@name@", "3"},
        ExpandCase{"numbered", "", "@5@", "77"},
        ExpandCase{"numbered_padded", "", "@005@", "77"},
        ExpandCase{"numbered_negative_stays", "", "@6@", "@6@"},
        ExpandCase{"numbered_dead_1024", "", "@1024@", "@1024@"},
        ExpandCase{"single_at", "", "a@b", "a@b"},
        ExpandCase{"empty_name", "", "@@", "@@"},
        ExpandCase{"two_refs", "@a=x\n@b=y", "@a@-@b@", "x-y"},
        ExpandCase{"value_with_reference", "@a=<@b@>\n@b=B", "@a@", "<B>"},
        // Only the opening "@" of an unset reference is masked: its closing "@" pairs with the next.
        ExpandCase{"closing_pairs_on", "@ b=Q", "@x@ b@", "@xQ"},
        ExpandCase{"unset_then_set", "@b=Q", "@x@@b@", "@x@Q"},
        ExpandCase{"dbcs_trail_at", "@a=Z", "\x81@a@", "\x81@a@"},
        ExpandCase{"dbcs_trail_at_then_ref", "@a=Z", "\x81@@a@", "\x81@Z"},
        ExpandCase{"dbcs_name", "@\x82\xa0=Z", "<@\x82\xa0@>", "<Z>"},
        ExpandCase{"value_digits_no_sign", "#$v=2147483647", "@v@", "2147483647"},
        ExpandCase{"value_contains_at_unset", "@a=@q", "@a@@", "@q@"},
        // Open point: expansion is bounded (a self-referring value stops growing).
        ExpandCase{"self_reference_same_length", "@a=@a@", "[@a@]", "[@a@]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptVars, SelfReferenceGrowthIsBounded)
{
    CScriptEngine e;
    // Each pass replaces "@a@" with "x@a@", adding one "x" in front; the bound stops the growth
    // while a last reference is still unexpanded, which the final check sees.
    LoadPlain(e, "%%\n@a=x@a@");
    Trace(e);
    std::string t = "@a@";
    e.ExpandVariables(t);
    EXPECT_LE(t.size(), CScriptEngine::kMaxExpandBytes);
    // More than 900 bytes shows that many passes ran before the bound took hold.
    EXPECT_GT(t.size(), 900u);
    EXPECT_EQ(t.substr(0, 4), "xxxx");
    EXPECT_EQ(t.substr(t.size() - 4), "x@a@");
}

TEST(ScriptVars, MutualReferenceGrowthIsBounded)
{
    CScriptEngine e;
    // a and b each refer twice to the other, so every pass doubles the number of references; only
    // the size check applies here.
    LoadPlain(e, "%%\n@a=@b@@b@\n@b=@a@@a@");
    Trace(e);
    std::string t = "@a@";
    e.ExpandVariables(t);
    EXPECT_LE(t.size(), CScriptEngine::kMaxExpandBytes);
}

TEST(ScriptVars, LongTextStillExpands)
{
    CScriptEngine e;
    LoadPlain(e, "%%\n@a=xy");
    Trace(e);
    // 20000 dots followed by "@a@" (3 bytes) must come back as the same dots followed by "xy",
    // 20002 bytes in all.
    std::string t(20000, '.');
    t += "@a@";
    e.ExpandVariables(t);
    EXPECT_EQ(t.size(), 20002u);
    EXPECT_EQ(t.substr(20000), "xy");
}

// Integer assignment: setup lines, then the value of the named variable (or numbered N).
struct AssignCase {
    const char* name;
    std::string script;
    // Name handed to IntVarRef: a name of digits such as "5" or "12" reaches the numbered cell,
    // while "0" and "-2" are ordinary named variables.
    std::string var;
    int32_t value;
};

class AssignTable : public ::testing::TestWithParam<AssignCase> {};

TEST_P(AssignTable, Assigns)
{
    VarCells vars;
    CScriptEngine e;
    LoadPlain(e, "%%\n" + GetParam().script);
    e.SetVariableTable(&vars.table);
    Trace(e);
    // IntVarRef gives the cell of var, or null for a numbered slot with no cell; the ASSERT stops
    // the test before a null read.
    const int32_t* cell = e.IntVarRef(GetParam().var);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(*cell, GetParam().value);
}

// The cases show one operator per expression, with minus chosen before plus and star before minus,
// and each side read as its leading integer. So "10-3+1" splits at "-" into 10 and "3+1", which
// reads as 3, giving 7. Results wrap at 32 bits, so 2147483647+1 gives INT32_MIN.
INSTANTIATE_TEST_SUITE_P(
    Part24, AssignTable,
    ::testing::Values(
        AssignCase{"literal", "#$gold=100", "gold", 100},
        AssignCase{"spaces_mul", "#$y=21\n#$x = $y * 2", "x", 42},
        AssignCase{"div_trunc", "#$x=7/2", "x", 3},
        AssignCase{"neg_div_trunc", "#$x=-7/2", "x", -3},
        AssignCase{"copy", "#$y=9\n#$x=$y", "x", 9},
        AssignCase{"no_equals", "#$x=5\n#$x", "x", 0},
        AssignCase{"minus_chosen_over_plus", "#$x=10-3+1", "x", 7},
        AssignCase{"star_over_minus", "#$x=2-3*4", "x", 8},  // "*": left «2-3» reads 2, right 4
        AssignCase{"leading_minus", "#$x=-5", "x", -5},
        AssignCase{"plus", "#$x=2+3", "x", 5},
        AssignCase{"add_to_self", "#$x=4\n#$x=$x+5", "x", 9},
        AssignCase{"wrap_add", "#$x=2147483647+1", "x", INT32_MIN},
        AssignCase{"wrap_mul", "#$x=65536*65536", "x", 0},
        AssignCase{"min_div_minus_one", "#$m=-2147483647\n#$m=$m-1\n#$x=$m/-1", "x", INT32_MIN},
        AssignCase{"text_operand", "#$x=12x", "x", 12},
        AssignCase{"empty_value", "#$x=3\n#$x=", "x", 0},
        AssignCase{"dollar_unset", "#$x=$nope", "x", 0},
        AssignCase{"numbered_target", "#$5=8", "5", 8},
        AssignCase{"numbered_target_text", "#$5abc=8", "5", 8},
        AssignCase{"numbered_source", "#$5=8\n#$x=$005*2", "x", 16},
        AssignCase{"zero_name_is_named", "#$0=4", "0", 4},
        AssignCase{"negative_name_is_named", "#$-2=4", "-2", 4},
        AssignCase{"second_equals_in_x", "#$x=a=b", "x", 0},
        // Open point: division by zero leaves the target unchanged.
        AssignCase{"div_by_zero", "#$x=6\n#$x=5/0", "x", 6},
        AssignCase{"div_by_zero_var", "#$x=6\n#$x=5/$zero", "x", 6},
        AssignCase{"alias_numbered", "#ALIAS hp,12\n#$hp=$hp+5\n#$hp=$hp+5", "12", 10},
        AssignCase{"alias_named", "#$b=3\n#ALIAS a,b\n#$a=$a*4", "b", 12},
        AssignCase{"alias_reads_target", "#$b=3\n#ALIAS a,b\n#$c=$a", "c", 3},
        AssignCase{"alias_of_alias", "#ALIAS a,b\n#ALIAS c,a\n#$c=7", "b", 7},
        AssignCase{"alias_rebinds", "#ALIAS a,b\n#ALIAS a,d\n#$a=7", "d", 7},
        AssignCase{"alias_creates_target", "#ALIAS a,fresh\n#$a=2", "fresh", 2},
        AssignCase{"alias_positive_name_no_effect", "#ALIAS 7,b\n#$7=3", "b", 0},
        AssignCase{"alias_no_space", "#ALIAS\n#$x=1", "x", 1},
        AssignCase{"alias_no_space_empty_name", "#ALIAS\n#$=5", "", 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptVars, StringAssignment)
{
    CScriptEngine e;
    // The text after the first "=" is kept as written, leading space included. A line with no "="
    // gives the empty string, clearing the "1" that z held, and "@=e" sets the variable whose name
    // is empty.
    LoadPlain(e, "%%\n@hero= Arn\n@x=a=b\n@y\n@z=1\n@z\n@=e");
    Trace(e);
    EXPECT_EQ(e.GetStringVar("hero"), " Arn");
    EXPECT_EQ(e.GetStringVar("x"), "a=b");
    EXPECT_EQ(e.GetStringVar("y"), "");
    EXPECT_EQ(e.GetStringVar("z"), "");
    EXPECT_EQ(e.GetStringVar(""), "e");
}

TEST(ScriptVars, StringAssignmentNoExpansion)
{
    CScriptEngine e;
    // String assignment stores "@g@" as written; references are resolved only when a text is
    // expanded.
    LoadPlain(e, "%%\n#$g=5\n@s=@g@");
    Trace(e);
    EXPECT_EQ(e.GetStringVar("s"), "@g@");
}

TEST(ScriptVars, TwoEnginesShareOnlyNumbered)
{
    VarCells vars;
    CScriptEngine a, b;
    LoadPlain(a, "%%\n#$named=5\n#$9=11\n");
    // b's text line is expanded at its own step: "@named@" stays, because named variables belong
    // to engine a alone, and "@9@" reads the 11 that a wrote through the shared table.
    LoadPlain(b, "%%\nn=@named@ v=@9@\n");
    a.SetVariableTable(&vars.table);
    b.SetVariableTable(&vars.table);
    Trace(a);
    EXPECT_EQ(vars[9], 11);
    EXPECT_EQ(Trace(b), (std::vector<std::string>{"9 1 @2 \"n=@named@ v=11\"", "8 0 @3"}));
}

// Open point: numbered references above 1023 or to a slot that designates no cell read 0
// and drop writes.
TEST(ScriptVars, DeadNumberedSlots)
{
    VarCells vars;
    // Slot 7 designates no cell, so references to 7 must behave like those above 1023.
    vars.table[7] = nullptr;
    CScriptEngine e;
    LoadPlain(e, "%%\n#$7=5\n#$1024=5\n#$99999=5\n#$x=$7+1\n#$y=$1024+1\n#ALIAS a,7\n#$a=9\n#$z=$a\n"
                 "#IF $7==0,A,B\n#LABEL A\nv=@7@ @1024@\n");
    e.SetVariableTable(&vars.table);
    EXPECT_EQ(Trace(e), (std::vector<std::string>{"9 1 @12 \"v=@7@ @1024@\"", "8 0 @13"}));
    // For dead numbered names IntVarRef gives null instead of making a named cell.
    EXPECT_EQ(e.IntVarRef("7"), nullptr);
    EXPECT_EQ(e.IntVarRef("1024"), nullptr);
    EXPECT_EQ(*e.IntVarRef("x"), 1);
    EXPECT_EQ(*e.IntVarRef("y"), 1);
    // The alias routes a to the dead slot 7, so "#$a=9" is dropped and z copies 0.
    EXPECT_EQ(*e.IntVarRef("z"), 0);
    // No write, including the one to 99999, lands in any cell.
    for (int n = 0; n < kScriptVarCount; ++n)
        EXPECT_EQ(vars[n], 0) << n;
}

TEST(ScriptVars, NoTableMeansDeadNumbered)
{
    CScriptEngine e;
    // Without SetVariableTable every numbered slot is dead: "#$3=5" is dropped and $3 reads 0, so
    // x is 0+2.
    LoadPlain(e, "%%\n#$3=5\n#$x=$3+2\n");
    Trace(e);
    EXPECT_EQ(e.IntVarRef("3"), nullptr);
    EXPECT_EQ(*e.IntVarRef("x"), 2);
}

TEST(ScriptVars, NumberedVariableOneAndTop)
{
    VarCells vars;
    CScriptEngine e;
    // Slots 1 and 1023 are the first and last with cells; the third line also allows spaces around
    // the name and the operator, giving 6+4 = 10.
    LoadPlain(e, "%%\n#$1=4\n#$1023=6\n#$ 1023 = $1023 + $1\n");
    e.SetVariableTable(&vars.table);
    Trace(e);
    EXPECT_EQ(vars[1], 4);
    EXPECT_EQ(vars[1023], 10);
}

TEST(ScriptVars, IntVarRefCreatesNamedCells)
{
    CScriptEngine e;
    // IntVarRef makes a named cell holding 0 on first use and returns the same address afterwards,
    // so writes through it stay visible.
    int32_t* a = e.IntVarRef("abc");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(*a, 0);
    *a = 5;
    EXPECT_EQ(e.IntVarRef("abc"), a);
    EXPECT_NE(e.IntVarRef("abd"), a);
    EXPECT_EQ(*e.IntVarRef("abc"), 5);
}
