/*
 * Holds the table of named collision profiles and looks them up by name. Each entry starts from
 * one default response, then takes its exceptions.
 */
#include "CollisionProfile.h"

#include "Array.h"
#include "Pair.h"

namespace
{
FCollisionProfileEntry MakeProfile(const char* Name, ECollisionEnabled::Type Enabled, ECollisionChannel ObjectType,
                                   ECollisionResponse Default,
                                   std::initializer_list<TPair<ECollisionChannel, ECollisionResponse>> Overrides)
{
	FCollisionProfileEntry Profile{FName(Name), Enabled, ObjectType, FCollisionResponseContainer(Default)};
	for (const auto& Override : Overrides)
	{
		// Overrides must follow the default, which they replace channel by channel: Ragdoll
		// ignores everything, then blocks the two world types.
		Profile.Responses.SetResponse(Override.Key, Override.Value);
	}
	return Profile;
}

const TArray<FCollisionProfileEntry>& Profiles()
{
	using namespace ECollisionEnabled;
	// Built on the first call and kept until the program ends, so pointers returned by Find stay
	// valid.
	static const TArray<FCollisionProfileEntry> Table{
	    MakeProfile("BlockAll", QueryAndPhysics, ECC_WorldStatic, ECR_Block, {}),
	    MakeProfile("Pawn", QueryAndPhysics, ECC_Pawn, ECR_Block,
	                {{ECC_Visibility, ECR_Ignore}, {ECC_Camera, ECR_Ignore}, {ECC_PhysicsBody, ECR_Ignore}}),
	    MakeProfile("Ragdoll", QueryAndPhysics, ECC_PhysicsBody, ECR_Ignore,
	                {{ECC_WorldStatic, ECR_Block}, {ECC_WorldDynamic, ECR_Block}}),
	    MakeProfile("NoCollision", NoCollision, ECC_WorldStatic, ECR_Ignore, {}),
	};
	return Table;
}
} // namespace

const FCollisionProfileEntry* FCollisionProfile::Find(const FName& Name)
{
	// Null means an unknown name; "NoCollision" is a real entry, not a null.
	return Profiles().FindByPredicate([&Name](const FCollisionProfileEntry& Profile) { return Profile.Name == Name; });
}
