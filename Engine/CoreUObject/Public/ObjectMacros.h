#pragma once

#include "Class.h"

#define YORL_CLASS_JOIN_INNER(A, B) A##B
#define YORL_CLASS_JOIN(A, B) YORL_CLASS_JOIN_INNER(A, B)

// Registers a class of the object model under its name and parent. Written once, in the class's .cpp:
//   YORL_CLASS(UYorlGame, UGameInstanceSubsystem, "/Script/VellicorHD", "YorlGame");
#define YORL_CLASS(ClassType, SuperType, PackagePath, ClassName)                                                       \
	static const UClass& YORL_CLASS_JOIN(YorlRegisteredClass_, ClassType) =                                            \
	    UClass::Register<ClassType, SuperType>(PackagePath, ClassName)
