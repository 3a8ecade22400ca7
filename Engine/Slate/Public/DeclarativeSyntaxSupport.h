#pragma once

#include "Array.h"
#include "Delegate.h"
#include "SNullWidget.h"
#include "SharedPointer.h"
#include "SlateEnums.h"

#include <utility>

// The declarative way to build widgets:
//
//   SNew(SBorder).Padding(4)[ SNew(STextBlock).Text(Title) ]
//   SAssignNew(RowsBox, SVerticalBox) + SVerticalBox::Slot().AutoHeight()[ ... ]
//
// A widget declares its arguments between SLATE_BEGIN_ARGS(Widget) and SLATE_END_ARGS(); the constructor after
// SLATE_BEGIN_ARGS may give defaults (": _Thickness(1.5f) {}"). SNew makes the widget, sets the arguments every
// widget has (Visibility), then calls its Construct(const FArguments&). SAssignNew also stores the new widget in a
// shared pointer. Unset arguments are value-initialised.

// The arguments every widget has. ArgumentsType is the widget's FArguments.
template <typename ArgumentsType>
struct TSlateBaseNamedArgs
{
	EVisibility _Visibility = EVisibility::Visible;

	ArgumentsType& Visibility(EVisibility InVisibility)
	{
		_Visibility = InVisibility;
		return static_cast<ArgumentsType&>(*this);
	}
};

// The content of a default slot: SNew(SBox)[ Content ].
struct FSlotContent
{
	TSharedRef<SWidget> Widget = SNullWidget::NullWidget;
};

#define SLATE_BEGIN_ARGS(WidgetType)                                                                                   \
public:                                                                                                                \
	struct FArguments : public TSlateBaseNamedArgs<FArguments>                                                         \
	{                                                                                                                  \
		using WidgetArgsType = FArguments;                                                                             \
		FArguments()

#define SLATE_END_ARGS()                                                                                               \
	}                                                                                                                  \
	;

#define SLATE_ARGUMENT(ArgType, ArgName)                                                                               \
	ArgType _##ArgName{};                                                                                              \
	WidgetArgsType& ArgName(ArgType InArg)                                                                             \
	{                                                                                                                  \
		_##ArgName = std::move(InArg);                                                                                 \
		return *this;                                                                                                  \
	}

// Attributes are plain values: the screens rebuild their widgets rather than bind them.
#define SLATE_ATTRIBUTE(ArgType, ArgName) SLATE_ARGUMENT(ArgType, ArgName)

// A delegate argument, given as a delegate, a lambda (Name_Lambda) or an object and method (bound weakly: CreateSP
// for a widget or other shared object, CreateUObject for an object of the object model).
#define SLATE_EVENT(DelegateType, EventName)                                                                           \
	DelegateType _##EventName;                                                                                         \
	WidgetArgsType& EventName(const DelegateType& InDelegate)                                                          \
	{                                                                                                                  \
		_##EventName = InDelegate;                                                                                     \
		return *this;                                                                                                  \
	}                                                                                                                  \
	template <typename FunctorType>                                                                                    \
	WidgetArgsType& EventName##_Lambda(FunctorType&& Functor)                                                          \
	{                                                                                                                  \
		_##EventName = DelegateType::CreateLambda(std::forward<FunctorType>(Functor));                                 \
		return *this;                                                                                                  \
	}                                                                                                                  \
	template <typename UserClass, typename MethodType, typename... PayloadTypes>                                       \
	WidgetArgsType& EventName(UserClass* Object, MethodType Method, PayloadTypes... Payload)                           \
	{                                                                                                                  \
		if constexpr (DelegateBinding::SharedFromThis<UserClass>)                                                      \
		{                                                                                                              \
			_##EventName = DelegateType::CreateSP(Object, Method, Payload...);                                         \
		}                                                                                                              \
		else                                                                                                           \
		{                                                                                                              \
			_##EventName = DelegateType::CreateUObject(Object, Method, Payload...);                                    \
		}                                                                                                              \
		return *this;                                                                                                  \
	}

// The one child given in brackets: SNew(SBorder)[ Content ], read in Construct as InArgs._SlotName.Widget.
#define SLATE_DEFAULT_SLOT(DeclarationType, SlotName)                                                                  \
	FSlotContent _##SlotName;                                                                                          \
	DeclarationType& operator[](const TSharedRef<SWidget>& InChild)                                                    \
	{                                                                                                                  \
		_##SlotName.Widget = InChild;                                                                                  \
		return *this;                                                                                                  \
	}

// Slots added with "+ Widget::Slot()", read in Construct as InArgs._Slots.
#define SLATE_SUPPORTS_SLOT(SlotType)                                                                                  \
	TArray<SlotType> _Slots;                                                                                           \
	WidgetArgsType& operator+(SlotType InSlot)                                                                         \
	{                                                                                                                  \
		_Slots.Add(std::move(InSlot));                                                                                 \
		return *this;                                                                                                  \
	}

// Makes a widget from its arguments and, when given a target, stores it there too.
template <typename WidgetType, typename TargetType = WidgetType>
class TSlateDecl
{
public:
	TSlateDecl() = default;
	explicit TSlateDecl(TSharedPtr<TargetType>& InTarget) : Target(&InTarget) {}

	TSharedRef<WidgetType> operator<<=(const typename WidgetType::FArguments& Args) const
	{
		TSharedRef<WidgetType> Widget = MakeShared<WidgetType>();
		Widget->SetVisibility(Args._Visibility);
		Widget->Construct(Args);
		if (Target)
		{
			*Target = Widget;
		}
		return Widget;
	}

private:
	TSharedPtr<TargetType>* Target = nullptr;
};

template <typename WidgetType, typename TargetType>
TSlateDecl<WidgetType, TargetType> MakeAssigningDecl(TSharedPtr<TargetType>& Target)
{
	return TSlateDecl<WidgetType, TargetType>(Target);
}

#define SNew(WidgetType) TSlateDecl<WidgetType>() <<= WidgetType::FArguments()
#define SAssignNew(Pointer, WidgetType) MakeAssigningDecl<WidgetType>(Pointer) <<= WidgetType::FArguments()
