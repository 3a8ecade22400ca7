/*
 * Keeps mesh sections given by the caller as arrays and reports changes to them as Geometry
 * notices. CreateMeshSection checks the data first, so what it stores has whole triangles, indexes
 * within its vertices, and channels that are either empty or full length. A section's index is its
 * position in the array, so clearing one leaves the others where they are.
 */
#include "ProceduralMeshComponent.h"

#include "Logging.h"

DEFINE_LOG_CATEGORY_STATIC(LogProceduralMesh)

YORL_CLASS(UProceduralMeshComponent, UPrimitiveComponent, "/Script/Engine", "ProceduralMeshComponent");

// Replaces the section at the index. Data that fails the check leaves an empty section there, not
// the previous one, and the notice is still sent.
void UProceduralMeshComponent::CreateMeshSection(int32 SectionIndex, const TArray<FVector>& Vertices,
                                                 const TArray<int32>& Triangles, const TArray<FVector>& Normals,
                                                 const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1,
                                                 const TArray<FVector2D>& UV2, const TArray<FVector2D>& UV3,
                                                 const TArray<FColor>& VertexColors,
                                                 const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision)
{
	if (SectionIndex < 0)
	{
		UE_LOG(LogProceduralMesh, Warning, "%s: no mesh section %d", *GetName(), SectionIndex);
		return;
	}
	FProcMeshSection Section{Vertices, Triangles, Normals,      UV0,      UV1,
	                         UV2,      UV3,       VertexColors, Tangents, bCreateCollision};
	FString Problem;
	if (!IsValidSection(Section, Problem))
	{
		UE_LOG(LogProceduralMesh, Warning, "%s: mesh section %d is left empty: %s", *GetName(), SectionIndex, *Problem);
		Section = FProcMeshSection();
	}
	if (SectionIndex >= Sections.Num())
	{
		// Sections skipped over become empty ones: creating section 2 first makes 0 and 1 as well.
		Sections.SetNum(SectionIndex + 1);
	}
	Sections[SectionIndex] = std::move(Section);
	NotifyChanged(EPrimitiveChange::Geometry);
}

void UProceduralMeshComponent::CreateMeshSection(int32 SectionIndex, const TArray<FVector>& Vertices,
                                                 const TArray<int32>& Triangles, const TArray<FVector>& Normals,
                                                 const TArray<FVector2D>& UV0, const TArray<FColor>& VertexColors,
                                                 const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision)
{
	// UV1 to UV3 go in as empty arrays, which the check accepts as channels that are not supplied.
	CreateMeshSection(SectionIndex, Vertices, Triangles, Normals, UV0, {}, {}, {}, VertexColors, Tangents,
	                  bCreateCollision);
}

void UProceduralMeshComponent::ClearMeshSection(int32 SectionIndex)
{
	if (Sections.IsValidIndex(SectionIndex))
	{
		Sections[SectionIndex] = FProcMeshSection();
		NotifyChanged(EPrimitiveChange::Geometry);
	}
}

void UProceduralMeshComponent::ClearAllMeshSections()
{
	Sections.Reset();
	NotifyChanged(EPrimitiveChange::Geometry);
}

// The pointer leads into the array, so it must not be kept across calls that create or clear
// sections. A cleared section is still returned, as an empty one; null means the index is out of
// range.
const FProcMeshSection* UProceduralMeshComponent::GetProcMeshSection(int32 SectionIndex) const
{
	return Sections.IsValidIndex(SectionIndex) ? &Sections[SectionIndex] : nullptr;
}

bool UProceduralMeshComponent::IsValidSection(const FProcMeshSection& Section, FString& OutProblem)
{
	const int32 VertexCount = Section.Vertices.Num();
	// Seven indexes are refused, as 7 % 3 leaves 1; none at all pass.
	if (Section.Triangles.Num() % 3 != 0)
	{
		OutProblem = FString::Printf("%d triangle indexes are not whole triangles", Section.Triangles.Num());
		return false;
	}
	for (const int32 Index : Section.Triangles)
	{
		if (Index < 0 || Index >= VertexCount)
		{
			OutProblem = FString::Printf("triangle index %d is not one of the %d vertices", Index, VertexCount);
			return false;
		}
	}
	const struct
	{
		const char* Name;
		int32 Count;
	} Channels[] = {
	    {"normals", Section.Normals.Num()},   {"UV0", Section.UV0.Num()}, {"UV1", Section.UV1.Num()},
	    {"UV2", Section.UV2.Num()},           {"UV3", Section.UV3.Num()}, {"colours", Section.Colors.Num()},
	    {"tangents", Section.Tangents.Num()},
	};
	// With 4 vertices a channel may hold 0 or 4 entries; 3 would leave a vertex without a value.
	for (const auto& Channel : Channels)
	{
		if (Channel.Count != 0 && Channel.Count != VertexCount)
		{
			OutProblem = FString::Printf("%d %s for %d vertices", Channel.Count, Channel.Name, VertexCount);
			return false;
		}
	}
	return true;
}
