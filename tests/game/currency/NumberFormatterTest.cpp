/*
 * Runs a table of integers through the number formatter and compares the text, negatives and the
 * largest int included.
 */
#include <gtest/gtest.h>

#include "game/currency/NumberFormatter.h"

namespace {

// Each band of the short format, its edges and its rounding.
TEST(NumberFormatterTest, EveryBandFormatsAsTheWalletShowsIt) {
    const struct {
        int amount;
        const char* text;
    } cases[] = {
        {0, "0"},           {999, "999"},         {-5, "-5"},           {-12000, "-12000"},
        {1000, "1k"},       {1500, "1.5k"},       {1050, "1.1k"},       {1049, "1k"},
        {9999, "10k"},      {10000, "10k"},       {12340, "12.34k"},    {12345, "12.35k"},
        {10005, "10.01k"},  {99999, "100k"},      {100000, "100k"},     {250000, "250k"},
        {100050, "100.1k"}, {999999, "1000k"},    {1000000, "1M"},      {1234567, "1.23M"},
        {2500000, "2.5M"},  {99999999, "100M"},   {100000000, "100M"},  {150000000, "150M"},
        {150050000, "150.1M"}, {2147483647, "2147.5M"},
    };
    // Rounding never changes the suffix, so 999999 gives 1000k. Decimals depend on the band: 12345
    // keeps two (12.35k), 100050 one (100.1k), and trailing zeros are dropped.
    for (const auto& c : cases) EXPECT_EQ(SDK::NumberFormatter::GetFormatedNumber(c.amount), c.text) << c.amount;
}

}  // namespace
