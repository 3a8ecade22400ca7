#pragma once

// The kind of a JSON value. None marks a value that holds nothing at all (not even JSON null).
enum class EJson
{
	None,
	Null,
	String,
	Number,
	Boolean,
	Array,
	Object,
};
