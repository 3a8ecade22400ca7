/*
 * Reads a binary glTF file and hands its contents out as engine data. Load fills Model and must
 * succeed before the other reads make sense. Vertex attributes, indices, skin weights and
 * animation keys pass through ReadAccessor, which checks them against their buffer and converts
 * them to doubles. AppendPrimitive gathers a primitive in local arrays and adds it to the caller's
 * geometry once its reads have succeeded. Warn puts the file's name in front of each problem.
 */
#include "GltfReader.h"

#include "AssetLoader.h"
#include "FileHelper.h"
#include "Logging.h"
#include "MaterialInterface.h"
#include "SkeletalMesh.h"

#include <cmath>
#include <cstring>

DEFINE_LOG_CATEGORY_STATIC(LogAssets)

namespace
{
const char* const MaterialExtraKey = "material";

// Components of glTF's VEC2, VEC3, VEC4 and SCALAR accessors.
double ReadComponent(const unsigned char* Data, int ComponentType, bool bNormalized)
{
	// The argument just selects the type to read. memcpy is used because Data need not be aligned
	// for that type.
	const auto Read = [Data](auto Value)
	{
		std::memcpy(&Value, Data, sizeof(Value));
		return Value;
	};
	switch (ComponentType)
	{
	case TINYGLTF_COMPONENT_TYPE_FLOAT:
		return Read(float());
	case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
		return bNormalized ? Read(uint8()) / 255.0 : Read(uint8());
	case TINYGLTF_COMPONENT_TYPE_BYTE:
		// Signed types reach one step further below zero than above: -128 / 127 is about -1.008,
		// so it is clamped to -1.
		return bNormalized ? FMath::Max(Read(int8()) / 127.0, -1.0) : Read(int8());
	case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
		return bNormalized ? Read(uint16()) / 65535.0 : Read(uint16());
	case TINYGLTF_COMPONENT_TYPE_SHORT:
		return bNormalized ? FMath::Max(Read(int16()) / 32767.0, -1.0) : Read(int16());
	case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
		// A double holds every 32-bit integer exactly, so vertex indices survive the trip through
		// ReadAccessor.
		return Read(uint32());
	default:
		return 0.0;
	}
}

FVector Column(const FGltfMatrix& Matrix, int32 Index)
{
	// Matrices are stored column by column, so column 3, the translation, is M[12] to M[14].
	return FVector(Matrix.M[Index * 4], Matrix.M[Index * 4 + 1], Matrix.M[Index * 4 + 2]);
}

// The rotation of an orthonormal basis given by its columns.
FQuat QuatFromBasis(const FVector& X, const FVector& Y, const FVector& Z)
{
	// The branches keep the square root, and with it the divisor, well away from zero. The
	// identity has trace 3, so S is 0.25 and W is 1. A half turn about Z has trace -1, reaches the
	// last branch with S 4 and gives (0, 0, 1, 0).
	const double Trace = X.X + Y.Y + Z.Z;
	FQuat Q;
	if (Trace > 0.0)
	{
		const double S = 0.5 / FMath::Sqrt(Trace + 1.0);
		Q = FQuat((Y.Z - Z.Y) * S, (Z.X - X.Z) * S, (X.Y - Y.X) * S, 0.25 / S);
	}
	else if (X.X > Y.Y && X.X > Z.Z)
	{
		const double S = 2.0 * FMath::Sqrt(1.0 + X.X - Y.Y - Z.Z);
		Q = FQuat(0.25 * S, (Y.X + X.Y) / S, (Z.X + X.Z) / S, (Y.Z - Z.Y) / S);
	}
	else if (Y.Y > Z.Z)
	{
		const double S = 2.0 * FMath::Sqrt(1.0 + Y.Y - X.X - Z.Z);
		Q = FQuat((Y.X + X.Y) / S, 0.25 * S, (Z.Y + Y.Z) / S, (Z.X - X.Z) / S);
	}
	else
	{
		const double S = 2.0 * FMath::Sqrt(1.0 + Z.Z - X.X - Y.Y);
		Q = FQuat((Z.X + X.Z) / S, (Z.Y + Y.Z) / S, 0.25 * S, (X.Y - Y.X) / S);
	}
	return Q.GetNormalized();
}

FVector VectorAt(const TArray<double>& Values, int32 Element)
{
	return FVector(Values[Element * 3], Values[Element * 3 + 1], Values[Element * 3 + 2]);
}
} // namespace

// Vectors are columns, so Right applies first and this matrix second.
FGltfMatrix FGltfMatrix::operator*(const FGltfMatrix& Right) const
{
	FGltfMatrix Result;
	for (int32 Col = 0; Col < 4; ++Col)
	{
		for (int32 Row = 0; Row < 4; ++Row)
		{
			double Sum = 0.0;
			for (int32 K = 0; K < 4; ++K)
			{
				Sum += M[K * 4 + Row] * Right.M[Col * 4 + K];
			}
			Result.M[Col * 4 + Row] = Sum;
		}
	}
	return Result;
}

FVector FGltfMatrix::TransformPoint(const FVector& P) const
{
	return Column(*this, 0) * P.X + Column(*this, 1) * P.Y + Column(*this, 2) * P.Z + Column(*this, 3);
}

// Under uneven scale the plain matrix would tilt normals off their surface. With scale (2, 1, 1),
// a normal along (1, 1, 0) must come out along (1, 2, 0) to stay perpendicular to the stretched
// surface.
FVector FGltfMatrix::TransformNormal(const FVector& N) const
{
	// The cofactors of the 3 x 3 part: its inverse transpose times its determinant, whose sign is put back.
	const FVector A = Column(*this, 0);
	const FVector B = Column(*this, 1);
	const FVector C = Column(*this, 2);
	const FVector Turned = (B ^ C) * N.X + (C ^ A) * N.Y + (A ^ B) * N.Z;
	const FVector Unit = (Determinant3x3() < 0.0 ? -Turned : Turned).GetSafeNormal();
	// A zero normal or a flattening matrix can leave no direction at all; up stands in for it.
	return Unit.IsZero() ? FVector::UpVector : Unit;
}

// The signed volume spanned by the first three columns. Below zero the transform mirrors, which
// decides the sign of normals, the sign of the scale and the winding of triangles.
double FGltfMatrix::Determinant3x3() const
{
	return Column(*this, 0) | (Column(*this, 1) ^ Column(*this, 2));
}

bool FGltfReader::Load(const FString& InFile)
{
	// Stored first, because Warn names it if the read below fails.
	File = InFile;
	TArray<uint8> Bytes;
	if (!FFileHelper::LoadFileToArray(Bytes, File))
	{
		Warn("cannot be read");
		return false;
	}
	tinygltf::TinyGLTF Parser;
	std::string Error;
	std::string Warning;
	if (!Parser.LoadBinaryFromMemory(&Model, &Error, &Warning, Bytes.GetData(), static_cast<unsigned>(Bytes.Num())))
	{
		Warn(FString("is not a glTF binary file that parses: ") + FString(Error).TrimEnd());
		return false;
	}
	return true;
}

void FGltfReader::Warn(const FString& Problem) const
{
	UE_LOG(LogAssets, Warning, "glTF file %s %s", *File, *Problem);
}

// An index out of range gives 0, which equals no count that ReadAccessor is asked for. That is how
// ReadAccessor refuses a missing accessor before it indexes Model.accessors.
int32 FGltfReader::GetComponents(int AccessorIndex) const
{
	if (AccessorIndex < 0 || AccessorIndex >= static_cast<int>(Model.accessors.size()))
	{
		return 0;
	}
	return tinygltf::GetNumComponentsInType(static_cast<uint32_t>(Model.accessors[AccessorIndex].type));
}

bool FGltfReader::ReadAccessor(int AccessorIndex, int32 Components, TArray<double>& Out) const
{
	if (GetComponents(AccessorIndex) != Components)
	{
		Warn(FString::Printf("has a missing accessor or one without %d components (accessor %d)", Components,
		                     AccessorIndex));
		return false;
	}
	const tinygltf::Accessor& Accessor = Model.accessors[AccessorIndex];
	const int32 ComponentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(Accessor.componentType));
	const bool bHasView = Accessor.bufferView >= 0 && Accessor.bufferView < static_cast<int>(Model.bufferViews.size());
	const tinygltf::BufferView* View = bHasView ? &Model.bufferViews[Accessor.bufferView] : nullptr;
	const bool bHasBuffer = View && View->buffer >= 0 && View->buffer < static_cast<int>(Model.buffers.size());
	// The count limit keeps Count * Components within int32, which sizes Out: with 3 components,
	// at most 715827882 elements.
	if (Accessor.sparse.isSparse || ComponentSize <= 0 || !bHasBuffer ||
	    Accessor.count > static_cast<size_t>(INT32_MAX / Components))
	{
		Warn(FString::Printf("has an accessor that is sparse, of an unknown type or without data (accessor %d)",
		                     AccessorIndex));
		return false;
	}
	const uint64 ElementSize = static_cast<uint64>(ComponentSize) * Components;
	const uint64 Stride = View->byteStride > 0 ? View->byteStride : ElementSize;
	const uint64 Count = Accessor.count;
	const uint64 BufferSize = Model.buffers[View->buffer].data.size();
	// Checked in this order, no sum below can overflow: a .glb's buffer is under 4 GiB.
	const bool bViewFits = View->byteOffset <= BufferSize && View->byteLength <= BufferSize - View->byteOffset;
	// A count below 2^31 times a stride that fits the view, under 2^32, stays below 2^63. With one
	// element or none the stride is not stepped over, so it need not fit.
	const bool bStrideFits = Stride >= ElementSize && (Count <= 1 || Stride <= View->byteLength);
	// The last element needs its own size, not a full stride: three 12-byte elements at stride 32
	// take 2 * 32 + 12 = 76 bytes, not 96.
	if (!bViewFits || !bStrideFits || Accessor.byteOffset > View->byteLength ||
	    (Count > 0 && Accessor.byteOffset + (Count - 1) * Stride + ElementSize > View->byteLength))
	{
		Warn(FString::Printf("has an accessor that reaches outside its buffer (accessor %d)", AccessorIndex));
		return false;
	}
	const unsigned char* Start = Model.buffers[View->buffer].data.data() + View->byteOffset + Accessor.byteOffset;
	Out.SetNum(static_cast<int32>(Count) * Components);
	for (uint64 Element = 0; Element < Count; ++Element)
	{
		for (int32 Component = 0; Component < Components; ++Component)
		{
			const double Value = ReadComponent(Start + Element * Stride + Component * ComponentSize,
			                                   Accessor.componentType, Accessor.normalized);
			// One NaN or infinity refuses the whole accessor. Out is partly filled by then, so
			// callers must not use it after false.
			if (!std::isfinite(Value))
			{
				Warn(FString::Printf("has a number that is not finite (accessor %d)", AccessorIndex));
				return false;
			}
			Out[static_cast<int32>(Element) * Components + Component] = Value;
		}
	}
	return true;
}

// NodeIndex is not checked here and must name a node. Parts the node does not give keep the
// defaults of FTransform.
FTransform FGltfReader::GetNodeTransform(int NodeIndex) const
{
	const tinygltf::Node& Node = Model.nodes[NodeIndex];
	if (Node.matrix.size() == 16)
	{
		FGltfMatrix Matrix;
		std::copy(Node.matrix.begin(), Node.matrix.end(), Matrix.M);
		FVector Scale(Column(Matrix, 0).Size(), Column(Matrix, 1).Size(), Column(Matrix, 2).Size());
		if (Matrix.Determinant3x3() < 0.0)
		{
			// The column lengths lose the sign of a mirroring matrix, and no rotation can mirror,
			// so X carries it. A matrix that negates Y gets scale (-1, 1, 1) and the axes (-1, 0,
			// 0), (0, -1, 0), (0, 0, 1), a half turn about Z; together they negate Y again.
			Scale.X = -Scale.X;
		}
		// A flattened axis has length 0 and becomes the zero vector rather than being divided by
		// 0.
		const auto Axis = [&](int32 Index, double Length)
		{ return Length != 0.0 ? Column(Matrix, Index) / Length : FVector::ZeroVector; };
		return FTransform(QuatFromBasis(Axis(0, Scale.X), Axis(1, Scale.Y), Axis(2, Scale.Z)), Column(Matrix, 3),
		                  Scale);
	}
	FTransform Transform;
	if (Node.translation.size() == 3)
	{
		Transform.Translation = FVector(Node.translation[0], Node.translation[1], Node.translation[2]);
	}
	if (Node.rotation.size() == 4)
	{
		Transform.Rotation =
		    FQuat(Node.rotation[0], Node.rotation[1], Node.rotation[2], Node.rotation[3]).GetNormalized();
	}
	if (Node.scale.size() == 3)
	{
		Transform.Scale3D = FVector(Node.scale[0], Node.scale[1], Node.scale[2]);
	}
	return Transform;
}

FGltfMatrix FGltfReader::GetNodeMatrix(int NodeIndex) const
{
	const tinygltf::Node& Node = Model.nodes[NodeIndex];
	FGltfMatrix Matrix;
	// Copied as it is, because a matrix can hold shear, which would be lost on the way through
	// FTransform.
	if (Node.matrix.size() == 16)
	{
		std::copy(Node.matrix.begin(), Node.matrix.end(), Matrix.M);
		return Matrix;
	}
	const FTransform Transform = GetNodeTransform(NodeIndex);
	const FVector Axes[] = {FVector::ForwardVector, FVector::RightVector, FVector::UpVector};
	// A matrix's columns are the places it takes the axes to, so turning and scaling the three
	// axes gives the 3 x 3 part. The translation follows as column 3, and the bottom row keeps its
	// default.
	for (int32 Index = 0; Index < 3; ++Index)
	{
		const FVector Column = Transform.TransformVector(Axes[Index]);
		Matrix.M[Index * 4] = Column.X;
		Matrix.M[Index * 4 + 1] = Column.Y;
		Matrix.M[Index * 4 + 2] = Column.Z;
	}
	Matrix.M[12] = Transform.Translation.X;
	Matrix.M[13] = Transform.Translation.Y;
	Matrix.M[14] = Transform.Translation.Z;
	return Matrix;
}

TArray<FMeshMaterialSlot> FGltfReader::ReadMaterialSlots() const
{
	TArray<FMeshMaterialSlot> Slots;
	for (const tinygltf::Material& Material : Model.materials)
	{
		// Each material gets a slot in file order, even when nothing loads for it, because
		// primitives refer to materials by index.
		FMeshMaterialSlot& Slot = Slots[Slots.Add(FMeshMaterialSlot{FName(FString(Material.name)), nullptr})];
		const bool bNamed = Material.extras.IsObject() && Material.extras.Has(MaterialExtraKey) &&
		                    Material.extras.Get(MaterialExtraKey).IsString();
		const FString Path = bNamed ? FString(Material.extras.Get(MaterialExtraKey).Get<std::string>()) : FString();
		// LOAD_NoWarn asks for silence about a missing asset, as the warning below also names the
		// slot.
		Slot.Material = bNamed ? LoadObject<UMaterialInterface>(nullptr, Path, nullptr, LOAD_NoWarn) : nullptr;
		if (!bNamed)
		{
			Warn(FString::Printf("names no material for its slot \"%s\"", Material.name.c_str()));
		}
		else if (!Slot.Material)
		{
			Warn(FString::Printf("has no material for its slot \"%s\": \"%s\" does not load", Material.name.c_str(),
			                     *Path));
		}
	}
	if (Slots.IsEmpty())
	{
		// Slot 0 must exist, since AppendPrimitive falls back to it.
		Slots.Add(FMeshMaterialSlot{});
	}
	return Slots;
}

bool FGltfReader::AppendPrimitive(const tinygltf::Primitive& Primitive, const FGltfMatrix& Transform,
                                  FMeshGeometry& Geometry, TArray<FSkinWeight>* OutSkin,
                                  const TArray<int32>* JointToBone) const
{
	if (Primitive.mode != TINYGLTF_MODE_TRIANGLES)
	{
		// Points, lines and strips are passed over without failing the import.
		return true;
	}
	TArray<FMeshVertex> Vertices;
	TArray<uint32> Indices;
	TArray<FSkinWeight> Skin;
	// The vertices come first because their count bounds the indices and the skin data. A caller
	// that passes OutSkin must pass JointToBone too, as it is dereferenced without a check.
	if (!ReadVertices(Primitive, Transform, Vertices) ||
	    !ReadTriangles(Primitive, Vertices.Num(), Transform.Determinant3x3() < 0.0, Indices) ||
	    (OutSkin && !ReadSkin(Primitive, Vertices.Num(), *JointToBone, Skin)))
	{
		return false;
	}
	if (!Primitive.attributes.count("NORMAL"))
	{
		TArray<FVector> Sums;
		Sums.Init(FVector::ZeroVector, Vertices.Num());
		for (int32 Index = 0; Index < Indices.Num(); Index += 3)
		{
			const FVector& A = Vertices[Indices[Index]].Position;
			// The cross product is left at its length, twice the triangle's area, so larger faces
			// weigh more in a shared vertex's normal. Positions are already transformed and
			// mirrored corners already swapped, so the result needs no further transform.
			const FVector Face =
			    (Vertices[Indices[Index + 1]].Position - A) ^ (Vertices[Indices[Index + 2]].Position - A);
			for (int32 Corner = 0; Corner < 3; ++Corner)
			{
				Sums[Indices[Index + Corner]] += Face;
			}
		}
		for (int32 Vertex = 0; Vertex < Vertices.Num(); ++Vertex)
		{
			const FVector Unit = Sums[Vertex].GetSafeNormal();
			// A vertex that no triangle uses, or whose faces cancel out, gets the up vector.
			Vertices[Vertex].Normal = Unit.IsZero() ? FVector::UpVector : Unit;
		}
	}
	const int32 Slot =
	    Primitive.material >= 0 && Primitive.material < Geometry.MaterialSlots.Num() ? Primitive.material : 0;
	// Records where this primitive's indices will start, so it has to come before they are
	// appended.
	Geometry.Sections.Add(FMeshSection{Slot, Geometry.Indices.Num(), Indices.Num() / 3});
	// Indices count from the primitive's own first vertex. With 24 vertices already in Geometry,
	// index 2 becomes 26, so the base must be taken before the new vertices are appended.
	const uint32 Base = static_cast<uint32>(Geometry.Vertices.Num());
	for (const uint32 Index : Indices)
	{
		Geometry.Indices.Add(Base + Index);
	}
	Geometry.Vertices.Append(Vertices);
	if (OutSkin)
	{
		OutSkin->Append(Skin);
	}
	return true;
}

bool FGltfReader::ReadVertices(const tinygltf::Primitive& Primitive, const FGltfMatrix& Transform,
                               TArray<FMeshVertex>& Out) const
{
	const auto Attribute = [&Primitive](const char* Name)
	{
		const auto Found = Primitive.attributes.find(Name);
		return Found == Primitive.attributes.end() ? -1 : Found->second;
	};
	TArray<double> Positions;
	if (!ReadAccessor(Attribute("POSITION"), 3, Positions))
	{
		return false;
	}
	const int32 Count = Positions.Num() / 3;
	TArray<double> Normals;
	TArray<double> UVs;
	TArray<double> Colors;
	const int ColorAccessor = Attribute("COLOR_0");
	// Whatever does not have 3 components is read as 4, so a colour accessor of another size is
	// refused by ReadAccessor.
	const int32 ColorComponents = GetComponents(ColorAccessor) == 3 ? 3 : 4;
	if ((Attribute("NORMAL") >= 0 && !ReadAccessor(Attribute("NORMAL"), 3, Normals)) ||
	    (Attribute("TEXCOORD_0") >= 0 && !ReadAccessor(Attribute("TEXCOORD_0"), 2, UVs)) ||
	    (ColorAccessor >= 0 && !ReadAccessor(ColorAccessor, ColorComponents, Colors)))
	{
		return false;
	}
	// An empty array stands for an attribute the primitive lacks, whose field keeps its default in
	// the loop below; the others must match the number of positions.
	if ((!Normals.IsEmpty() && Normals.Num() != Count * 3) || (!UVs.IsEmpty() && UVs.Num() != Count * 2) ||
	    (!Colors.IsEmpty() && Colors.Num() != Count * ColorComponents))
	{
		Warn("has vertex attributes of different lengths");
		return false;
	}
	Out.SetNum(Count);
	for (int32 Vertex = 0; Vertex < Count; ++Vertex)
	{
		FMeshVertex& Made = Out[Vertex];
		Made.Position = Transform.TransformPoint(VectorAt(Positions, Vertex));
		if (!Normals.IsEmpty())
		{
			Made.Normal = Transform.TransformNormal(VectorAt(Normals, Vertex));
		}
		if (!UVs.IsEmpty())
		{
			Made.UV0 = FVector2D(UVs[Vertex * 2], UVs[Vertex * 2 + 1]);
		}
		if (!Colors.IsEmpty())
		{
			const double* Color = &Colors[Vertex * ColorComponents];
			Made.Color =
			    FLinearColor(static_cast<float>(Color[0]), static_cast<float>(Color[1]), static_cast<float>(Color[2]),
			                 ColorComponents == 4 ? static_cast<float>(Color[3]) : 1.0f);
		}
	}
	return true;
}

bool FGltfReader::ReadTriangles(const tinygltf::Primitive& Primitive, int32 NumVertices, bool bFlip,
                                TArray<uint32>& Out) const
{
	TArray<double> Values;
	if (Primitive.indices >= 0)
	{
		if (!ReadAccessor(Primitive.indices, 1, Values))
		{
			return false;
		}
	}
	else
	{
		for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
		{
			Values.Add(Vertex);
		}
	}
	if (Values.Num() % 3 != 0)
	{
		Warn("has a triangle list whose length is not a multiple of 3");
		return false;
	}
	Out.SetNum(Values.Num());
	for (int32 Index = 0; Index < Values.Num(); ++Index)
	{
		if (Values[Index] < 0.0 || Values[Index] >= NumVertices)
		{
			Warn("has a triangle corner that names no vertex");
			return false;
		}
		// A mirroring transform turns the faces inside out; swapping two corners turns them back.
		const int32 Corner = Index % 3;
		// Corner 0 stays and corners 1 and 2 trade places: index 4 reads from 4 - 1 + 3 - 1 = 5,
		// and index 5 from 5 - 2 + 3 - 2 = 4.
		const int32 Source = bFlip && Corner > 0 ? Index - Corner + 3 - Corner : Index;
		Out[Index] = static_cast<uint32>(Values[Source]);
	}
	return true;
}

bool FGltfReader::ReadSkin(const tinygltf::Primitive& Primitive, int32 NumVertices, const TArray<int32>& JointToBone,
                           TArray<FSkinWeight>& Out) const
{
	const auto Joints = Primitive.attributes.find("JOINTS_0");
	const auto Weights = Primitive.attributes.find("WEIGHTS_0");
	TArray<double> JointValues;
	TArray<double> WeightValues;
	if (Joints == Primitive.attributes.end() || Weights == Primitive.attributes.end() ||
	    !ReadAccessor(Joints->second, 4, JointValues) || !ReadAccessor(Weights->second, 4, WeightValues) ||
	    JointValues.Num() != NumVertices * 4 || WeightValues.Num() != NumVertices * 4)
	{
		Warn("has a skinned primitive without joints and weights for every vertex");
		return false;
	}
	Out.SetNum(NumVertices);
	for (int32 Vertex = 0; Vertex < NumVertices; ++Vertex)
	{
		FSkinWeight& Weight = Out[Vertex];
		double Sum = 0.0;
		for (int32 Influence = 0; Influence < 4; ++Influence)
		{
			const double Joint = JointValues[Vertex * 4 + Influence];
			// Applies to influences of weight 0 as well, since their joint is looked up all the
			// same.
			if (Joint < 0.0 || Joint >= JointToBone.Num())
			{
				Warn("has a vertex bound to a joint the skin does not have");
				return false;
			}
			Weight.BoneIndices[Influence] = JointToBone[static_cast<int32>(Joint)];
			Weight.BoneWeights[Influence] = static_cast<float>(FMath::Max(WeightValues[Vertex * 4 + Influence], 0.0));
			Sum += Weight.BoneWeights[Influence];
		}
		for (int32 Influence = 0; Influence < 4; ++Influence)
		{
			// Scales the weights to a sum of 1: four times 0.5 sums to 2 and becomes 0.25 each. A
			// vertex without weight follows its first joint fully, which also avoids dividing by
			// 0.
			Weight.BoneWeights[Influence] =
			    Sum > 0.0 ? static_cast<float>(Weight.BoneWeights[Influence] / Sum) : (Influence == 0 ? 1.0f : 0.0f);
		}
	}
	return true;
}
