#pragma once

#include "Backend/YorlNet.h"
#include "City/YorlCity.h"
#include "City/YorlTileArt.h"
#include "Game/YorlGame.h"
#include "PlatformTime.h"
#include "UObjectGlobals.h"
#include "World/YorlLocalWorld.h"

#include <cmath>
#include <deque>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>

using YorlTileArt::MakeCity;

// A square city of one tile code.
inline FYorlCity MakeUniformCity(const char* Id, int32 Size, uint8 Code)
{
	FYorlCity City;
	City.Id = Id;
	City.W = City.H = Size;
	City.Tiles.Init(Code, Size * Size);
	City.JunctionOf.Init(-1, Size * Size);
	return City;
}

// Marks the cells from (MinX, MinY) to (MaxX, MaxY) as one signalled junction.
inline void AddJunction(FYorlCity& City, int32 MinX, int32 MinY, int32 MaxX, int32 MaxY, float Phase = 0.f)
{
	FYorlCity::FJunction Junction;
	Junction.MinX = MinX;
	Junction.MinY = MinY;
	Junction.MaxX = MaxX;
	Junction.MaxY = MaxY;
	Junction.Phase = Phase;
	const int16 Index = static_cast<int16>(City.Junctions.Add(Junction));
	for (int32 Y = MinY; Y <= MaxY; ++Y)
	{
		for (int32 X = MinX; X <= MaxX; ++X)
		{
			City.JunctionOf[X + City.W * Y] = Index;
		}
	}
}

inline FVector2D TileCentre(int32 I, int32 J)
{
	return FVector2D((I + 0.5) * 32.0, (J + 0.5) * 32.0);
}

inline uint8 CodeAtPoint(const FYorlCity& City, double X, double Y)
{
	const int32 I = static_cast<int32>(X / 32.0);
	const int32 J = static_cast<int32>(Y / 32.0);
	return I >= 0 && I < City.W && J >= 0 && J < City.H ? City.Tiles[I + City.W * J] : YorlTile::Outside;
}

// Raw draws that turn into chosen values of U = (raw & 0xFFFFFF) / 16777215; once the script runs out, a
// fixed linear congruential sequence follows, so long runs stay reproducible.
// Puts a person of Kind standing at Position into World, with a fresh id.
inline FYorlLocalWorld::FPed& AddPedTo(FYorlLocalWorld& World, const char* Kind, FVector2D Position, float Hp)
{
	FYorlLocalWorld::FPed& Ped = World.Peds[World.Peds.Add(FYorlLocalWorld::FPed())];
	Ped.Id = World.NextId++;
	Ped.Kind = Kind;
	Ped.X = Ped.TargetX = Position.X;
	Ped.Y = Ped.TargetY = Position.Y;
	Ped.Hp = Hp;
	return Ped;
}

class FScriptedRandom
{
public:
	void Then(std::initializer_list<float> Values) { State->Script.insert(State->Script.end(), Values); }
	int32 Left() const { return static_cast<int32>(State->Script.size()); }
	int32 Drawn() const { return State->Drawn; }

	TFunction<int32()> Source() const
	{
		return [State = State]()
		{
			++State->Drawn;
			if (!State->Script.empty())
			{
				const float U = State->Script.front();
				State->Script.pop_front();
				return static_cast<int32>(std::lround(static_cast<double>(U) * 16777215.0));
			}
			State->Seed = State->Seed * 1103515245u + 12345u;
			return static_cast<int32>((State->Seed >> 4) & 0xFFFFFF);
		};
	}

private:
	struct FState
	{
		std::deque<float> Script;
		uint32 Seed = 12345u;
		int32 Drawn = 0;
	};
	std::shared_ptr<FState> State = std::make_shared<FState>();
};

// A local world on a fixture city with a backend client and a game state of its own, the virtual clock at
// 1000 s and a scripted random source. The spawn pass is held back unless a test lets it run.
class FLocalWorldTest : public testing::Test
{
protected:
	FYorlCity City;
	FYorlLocalWorld World;
	FScriptedRandom Random;
	UYorlNet* Net = nullptr;
	UYorlGame* Game = nullptr;
	FVector2D Player{0.0, 0.0};

	static constexpr float Frame = 1.f / 32.f;

	void SetUp() override
	{
		FPlatformTime::UseVirtualClock(1000.0);
		Net = NewObject<UYorlNet>();
		Game = NewObject<UYorlGame>();
		World.RandomSource = Random.Source();
	}

	void TearDown() override
	{
		Net->MarkAsGarbage();
		Game->MarkAsGarbage();
		FPlatformTime::UseRealClock();
	}

	void UseCity(FYorlCity InCity, FVector2D InPlayer, bool bSpawning = false)
	{
		City = std::move(InCity);
		Player = InPlayer;
		World.Reset(&City, City.Id);
		if (!bSpawning)
		{
			World.SpawnTimer = 1e9f;
		}
	}

	// Steps the world, the clock moving with it.
	FYorlSnapshot Step(float Dt = Frame)
	{
		FPlatformTime::AdvanceVirtualClock(Dt);
		return World.Step(Dt, Player, Net, Game);
	}

	void StepFor(float Seconds, float Dt = Frame)
	{
		for (float Done = 0.f; Done < Seconds; Done += Dt)
		{
			Step(Dt);
		}
	}

	FYorlLocalWorld::FPed& AddPed(const char* Kind, FVector2D Position, float Hp = 30.f)
	{
		return AddPedTo(World, Kind, Position, Hp);
	}

	FYorlLocalWorld::FCar& AddCar(FVector2D Position, int32 DirX, int32 DirY, float Speed, bool bPolice = false)
	{
		FYorlLocalWorld::FCar& Car = World.Traffic.Cars[World.Traffic.Cars.Add(FYorlLocalWorld::FCar())];
		Car.Id = World.NextId++;
		Car.ModelId = "car_sedan";
		Car.X = Position.X;
		Car.Y = Position.Y;
		Car.DirX = DirX;
		Car.DirY = DirY;
		Car.CruiseSpeed = bPolice ? 250.f : Speed;
		Car.Speed = Speed;
		Car.LaneX = -DirY * 9.6;
		Car.LaneY = DirX * 9.6;
		Car.bPolice = bPolice;
		return Car;
	}

	const FYorlLocalWorld::FPed* FindPed(int64 Id) const
	{
		return World.Peds.FindByPredicate([Id](const FYorlLocalWorld::FPed& Ped) { return Ped.Id == Id; });
	}

	int32 CountKind(const char* Kind) const
	{
		int32 Count = 0;
		for (const FYorlLocalWorld::FPed& Ped : World.Peds)
		{
			Count += Ped.Kind == Kind ? 1 : 0;
		}
		return Count;
	}

	bool FeedHas(const char* Text) const
	{
		return Game->FeedLines.ContainsByPredicate([Text](const TPair<double, FString>& Line)
		                                           { return Line.Value.Equals(Text); });
	}
};
