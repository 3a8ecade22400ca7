/*
 * Does the arithmetic of a simulated share market and keeps no state: the caller owns the price
 * map, the cash and the portfolio object. Prices start from a fixed table and then walk in place.
 * A trade checks its input first, writes into the portfolio's nested objects and leaves the cash
 * change for the caller to apply.
 */
#include "YorlStockExchange.h"

#include "JsonObject.h"
#include "YorlRandom.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32 SeriesLength = 60;

bool IsWholeQuantity(double Qty)
{
	// Infinity equals its own floor and would pass the other two tests, so finiteness is tested
	// apart.
	return std::isfinite(Qty) && Qty >= 1.0 && Qty == std::floor(Qty);
}

// The portfolio's object under Field, made empty where it is missing or not an object.
TSharedPtr<FJsonObject> SubObject(FJsonObject& Portfolio, const FString& Field)
{
	const TSharedPtr<FJsonObject>* Existing = nullptr;
	if (Portfolio.TryGetObjectField(Field, Existing))
	{
		return *Existing;
	}
	TSharedPtr<FJsonObject> Made = MakeShared<FJsonObject>();
	// Attached before it is returned, so that writes through the pointer land in Portfolio.
	Portfolio.SetObjectField(Field, Made);
	return Made;
}
} // namespace

TMap<FString, double> YorlStockExchange::StartPrices()
{
	TMap<FString, double> Prices;
	for (const auto& [Ticker, Price] : {std::pair{"GRUB", 42.5},
	                                    {"SLOP", 11.2},
	                                    {"DRIL", 128.0},
	                                    {"RIGZ", 67.75},
	                                    {"VOLT", 95.0},
	                                    {"CHIP", 210.0},
	                                    {"MOPP", 33.4},
	                                    {"DUZZ", 58.9},
	                                    {"IRON", 149.25},
	                                    {"HAUL", 76.1},
	                                    {"NIPN", 182.0},
	                                    {"EURO", 91.6}})
	{
		Prices.Add(Ticker, Price);
	}
	return Prices;
}

void YorlStockExchange::StepPrices(TMap<FString, double>& Prices)
{
	for (TPair<FString, double>& Entry : Prices)
	{
		// A draw of 0.5 gives the factor 1.00025, so the middle of the range leans slightly
		// upward.
		const float Step = 1.f + (YorlRandom::Unit() * 0.0245f - 0.012f);
		Entry.Value = std::max(1.0, Entry.Value * Step);
	}
}

TArray<TSharedPtr<FJsonValue>> YorlStockExchange::MakeSeries(double Price)
{
	TArray<double> Backwards;
	double Value = Price;
	Backwards.Add(Value);
	while (Backwards.Num() < SeriesLength)
	{
		// The walk runs back from Price and is reversed below, which makes the last point exactly
		// Price.
		Value *= 1.f + (YorlRandom::Unit() * 0.02f - 0.01f);
		Backwards.Add(Value);
	}
	TArray<TSharedPtr<FJsonValue>> Series;
	for (int32 Index = Backwards.Num() - 1; Index >= 0; --Index)
	{
		Series.Add(MakeShared<FJsonValueNumber>(Backwards[Index]));
	}
	return Series;
}

FString YorlStockExchange::Trade(bool bBuy, const FString& Ticker, double Qty, double Price, double Cash,
                                 FJsonObject& Portfolio, double& OutCashChange)
{
	if (!IsWholeQuantity(Qty))
	{
		return "BAD_QUANTITY";
	}
	const TSharedPtr<FJsonObject> Holdings = SubObject(Portfolio, "holdings");
	const TSharedPtr<FJsonObject> Basis = SubObject(Portfolio, "basis");
	const double Held = Holdings->GetNumberField(Ticker);
	const double Cost = Qty * Price;
	if (bBuy)
	{
		if (Cost > Cash)
		{
			return "INSUFFICIENT_FUNDS";
		}
		// The average is weighted by shares: 10 held at 40 and 5 bought at 70 give (350 + 400) /
		// 15 = 50.
		const double NewBasis = (Cost + Held * Basis->GetNumberField(Ticker)) / (Held + Qty);
		if (!std::isfinite(NewBasis) || !std::isfinite(Held + Qty))
		{
			return "BAD_QUANTITY";
		}
		Basis->SetNumberField(Ticker, NewBasis);
		Holdings->SetNumberField(Ticker, Held + Qty);
		// Rounding goes against the trader both ways: 3 shares at 11.2 come to 33.6, charged as 34
		// here and paid out as 33 on a sale.
		OutCashChange = -std::ceil(Cost);
		return FString();
	}
	if (Qty > Held)
	{
		return "NOT_ENOUGH_SHARES";
	}
	// The basis stays, as a sale does not alter the average price paid for the shares left.
	Holdings->SetNumberField(Ticker, Held - Qty);
	OutCashChange = std::trunc(Cost);
	return FString();
}
