#pragma once

#include "CoreMinimal.h"
#include "JsonValue.h"

class FJsonObject;

// The stock exchange's arithmetic: twelve tickers, their price walk, the chart series and trades against a
// portfolio object {"holdings": {ticker: shares}, "basis": {ticker: average price}}.
namespace YorlStockExchange
{
// The twelve tickers at their start prices, in their fixed order.
TMap<FString, double> StartPrices();
// Moves every price by -1.2 % to +1.25 %, one draw per ticker in ticker order; no price falls below 1.
void StepPrices(TMap<FString, double>& Prices);
// 60 prices ending in Price, each earlier one up to 1 % away from the next.
TArray<TSharedPtr<FJsonValue>> MakeSeries(double Price);

// A trade of Qty shares at Price. Returns an upper-case error code and changes nothing when refused: a quantity
// that is not a whole number of at least 1 ("BAD_QUANTITY"), a buy costing more than Cash ("INSUFFICIENT_FUNDS"),
// a sale of more than is held ("NOT_ENOUGH_SHARES"). Otherwise updates Portfolio, sets OutCashChange to a whole
// amount (the cost rounded up, taken off for a buy; the proceeds cut down, added for a sale) and returns an empty
// code.
FString Trade(bool bBuy, const FString& Ticker, double Qty, double Price, double Cash, FJsonObject& Portfolio,
              double& OutCashChange);
} // namespace YorlStockExchange
