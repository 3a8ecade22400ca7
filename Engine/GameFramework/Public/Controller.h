#pragma once

#include "Actor.h"
#include "WeakObjectPtr.h"

class APawn;

// Something that drives a pawn: it possesses one at a time and holds the control rotation (where it looks).
class AController : public AActor
{
public:
	// Lets go of the current pawn (UnPossessed), takes InPawn (PossessedBy), taking it from its old controller.
	// Null only lets go.
	virtual void Possess(APawn* InPawn);
	virtual void UnPossess();
	APawn* GetPawn() const;
	template <typename T>
	T* GetPawn() const
	{
		return Cast<T>(GetPawn());
	}

	FRotator GetControlRotation() const { return ControlRotation; }
	virtual void SetControlRotation(const FRotator& NewRotation) { ControlRotation = NewRotation; }

protected:
	// Called after possession and after letting go.
	virtual void OnPossess(APawn*) {}
	virtual void OnUnPossess() {}

private:
	TWeakObjectPtr<APawn> Pawn;
	FRotator ControlRotation = FRotator::ZeroRotator;
};
